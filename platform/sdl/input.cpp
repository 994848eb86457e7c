/*
 * Turns each SDL event into entries and flags on the caller's InputFrame, which is only added to
 * here and never reset. handle() sorts events by type, converts mouse and touch positions to
 * output pixels, and passes them to press, move and release, which map them into the view. source_
 * records which device owns the single pointer, so events from the other one are dropped until it
 * lifts. The geometry must be set before positions mean anything.
 */
#include "platform/sdl/input.h"

#include <algorithm>
#include <array>

namespace lm::sdl {

namespace {

enum class KeyAction { Back, Screenshot };

struct KeyBinding {
    SDL_Scancode scancode;
    KeyAction action;
    bool on_release; // back acts on release, so the key that closes a screen can't re-open it
};

// on_release picks the one edge that fires: Escape going down does nothing and coming up sets
// back_released, while F12 acts on the way down.
constexpr std::array kKeys{
    KeyBinding{SDL_SCANCODE_ESCAPE, KeyAction::Back, true},
    KeyBinding{SDL_SCANCODE_AC_BACK, KeyAction::Back, true}, // Android's back key
    KeyBinding{SDL_SCANCODE_F12, KeyAction::Screenshot, false},
    KeyBinding{SDL_SCANCODE_P, KeyAction::Screenshot, false},
};

// Keys the game knows by name: a scene binds them to touch buttons.
struct NamedKey {
    SDL_Scancode scancode;
    const char* name;
};

// The names are string literals, so the bare pointers kept in keys_down_ and in key events stay
// valid for the whole run.
constexpr std::array kNamedKeys{
    NamedKey{SDL_SCANCODE_LEFT, "left"},
    NamedKey{SDL_SCANCODE_RIGHT, "right"},
    NamedKey{SDL_SCANCODE_UP, "up"},
    NamedKey{SDL_SCANCODE_DOWN, "down"},
};

// Touches also arrive as made-up mouse events; the finger events are the ones used.
bool real_left_button(const SDL_MouseButtonEvent& b) {
    return b.which != SDL_TOUCH_MOUSEID && b.button == SDL_BUTTON_LEFT;
}

} // namespace

// Scales window coordinates to output pixels: with a window 800 wide and 1600 pixels of output, x
// = 100 becomes 200. The max keeps a zero-sized window from dividing by zero.
PixelPoint InputTranslator::mouse_pixels(int x, int y) const {
    const float sx = static_cast<float>(geometry_.pixel_w) / std::max(1, geometry_.window_w);
    const float sy = static_cast<float>(geometry_.pixel_h) / std::max(1, geometry_.window_h);
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// Touches are fractions of the window, so only the pixel size matters: 0.5 of 1600 is 800.
PixelPoint InputTranslator::touch_pixels(float x, float y) const {
    return {x * static_cast<float>(geometry_.pixel_w), y * static_cast<float>(geometry_.pixel_h)};
}

void InputTranslator::press(Source source, float px, float py, InputFrame& frame) {
    if (source_ != Source::None) return; // one pointer: a second hand is ignored until it lifts
    source_ = source;
    last_ = to_view_uv(geometry_.view, px, py);
    frame.pointer.push_back({PointerEvent::Type::Down, last_.u, last_.v});
}

void InputTranslator::move(Source source, float px, float py, InputFrame& frame) {
    // Movement counts only while this source holds the pointer, so a mouse hovering with no button
    // down adds no events.
    if (source_ != source) return;
    last_ = to_view_uv(geometry_.view, px, py);
    frame.pointer.push_back({PointerEvent::Type::Move, last_.u, last_.v});
}

void InputTranslator::release(Source source, float px, float py, InputFrame& frame) {
    // Ignores a release whose press was refused, or was already ended by focus loss, so each Down
    // gets a single Up.
    if (source_ != source) return;
    source_ = Source::None;
    last_ = to_view_uv(geometry_.view, px, py);
    frame.pointer.push_back({PointerEvent::Type::Up, last_.u, last_.v});
}

void InputTranslator::key(const SDL_KeyboardEvent& key, InputFrame& frame) {
    const bool released = key.type == SDL_KEYUP;
    // Auto-repeat sends more key-downs while a key is held; dropping them keeps a held F12 to one
    // screenshot.
    if (!released && key.repeat) return;
    for (const NamedKey& k : kNamedKeys) {
        if (k.scancode != key.keysym.scancode) continue;
        // This compares pointers, not text, which works because every stored name comes from
        // kNamedKeys.
        const auto held = std::find(keys_down_.begin(), keys_down_.end(), k.name);
        if (released == (held == keys_down_.end())) continue; // a release with no press, or twice
        if (released)
            keys_down_.erase(held);
        else
            keys_down_.push_back(k.name);
        frame.keys.push_back({!released, k.name});
    }
    for (const KeyBinding& b : kKeys) {
        if (b.scancode != key.keysym.scancode || b.on_release != released) continue;
        if (b.action == KeyAction::Back) frame.back_released = true;
        if (b.action == KeyAction::Screenshot) frame.screenshot_requested = true;
    }
}

void InputTranslator::handle(const SDL_Event& e, InputFrame& frame) {
    switch (e.type) {
    case SDL_QUIT:
        frame.quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) frame.quit = true;
        // A press cut short (the app sent to the background) still ends, where it was.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && source_ != Source::None) {
            // Clearing the source first means the real button or finger release, should it still
            // arrive, is ignored instead of adding a second Up.
            source_ = Source::None;
            frame.pointer.push_back({PointerEvent::Type::Up, last_.u, last_.v});
        }
        // Keys held when the window lost focus never report their release: let them go now.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            for (const char* name : keys_down_)
                frame.keys.push_back({false, name});
            // Once forgotten here, a late key-up finds no held entry and is skipped in key().
            keys_down_.clear();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key, frame);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (real_left_button(e.button)) {
            const PixelPoint p = mouse_pixels(e.button.x, e.button.y);
            press(Source::Mouse, p.x, p.y, frame);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            const PixelPoint p = mouse_pixels(e.motion.x, e.motion.y);
            move(Source::Mouse, p.x, p.y, frame);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (real_left_button(e.button)) {
            const PixelPoint p = mouse_pixels(e.button.x, e.button.y);
            release(Source::Mouse, p.x, p.y, frame);
        }
        break;
    case SDL_FINGERDOWN:
        // The id is stored only when the pointer is free; otherwise a second finger would replace
        // it and the first finger's lift would go unnoticed.
        if (source_ == Source::None) {
            finger_ = e.tfinger.fingerId;
            const PixelPoint p = touch_pixels(e.tfinger.x, e.tfinger.y);
            press(Source::Finger, p.x, p.y, frame);
        }
        break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // finger_ keeps its old value after a lift, so a match alone proves nothing; move and
        // release also check that a finger holds the pointer.
        if (e.tfinger.fingerId == finger_) {
            const PixelPoint p = touch_pixels(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERUP)
                release(Source::Finger, p.x, p.y, frame);
            else
                move(Source::Finger, p.x, p.y, frame);
        }
        break;
    default:
        break;
    }
}

} // namespace lm::sdl
