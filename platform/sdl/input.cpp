/*
 * Turns SDL events, one per call, into entries and flags of an InputFrame. handle() branches on
 * the event type: key events are matched against the two tables below, while mouse and finger
 * positions are brought to output pixels and then, in pointer(), to view coordinates, so both end
 * in one list in order of arrival. Conversions use the geometry set last, so it must be updated
 * before events that follow a resize. Flags are only raised and lists only appended to, so
 * starting from an empty frame is up to the caller.
 */
#include "platform/sdl/input.h"

#include <algorithm>
#include <array>

namespace lm::sdl {

namespace {

enum class KeyAction { Back, Screenshot, FullScreen };

struct KeyBinding {
    SDL_Scancode scancode;
    KeyAction action;
    bool on_release; // back acts on release, so the key that closes a screen can't re-open it
    Uint16 with = KMOD_NONE; // a modifier that must be held as well (either side)
};

constexpr std::array kKeys{
    KeyBinding{SDL_SCANCODE_ESCAPE, KeyAction::Back, true},
    KeyBinding{SDL_SCANCODE_AC_BACK, KeyAction::Back, true}, // Android's back key
    KeyBinding{SDL_SCANCODE_F12, KeyAction::Screenshot, false},
    KeyBinding{SDL_SCANCODE_F11, KeyAction::FullScreen, false},
    KeyBinding{SDL_SCANCODE_RETURN, KeyAction::FullScreen, false, KMOD_ALT},
    KeyBinding{SDL_SCANCODE_KP_ENTER, KeyAction::FullScreen, false, KMOD_ALT},
};

// Keys the game knows by name: a scene binds them to touch buttons.
struct NamedKey {
    SDL_Scancode scancode;
    const char* name;
};

// KeyEvent keeps just a pointer to the name, which stays valid because string literals live as
// long as the program.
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

// Scales by output pixels per window unit: with a window 800 wide and 1600 pixels across, x = 100
// becomes 200. The divisor is at least 1, so a window size of zero can't divide by zero.
PixelPoint InputTranslator::mouse_pixels(int x, int y) const {
    const float sx = static_cast<float>(geometry_.pixel_w) / std::max(1, geometry_.window_w);
    const float sy = static_cast<float>(geometry_.pixel_h) / std::max(1, geometry_.window_h);
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

PixelPoint InputTranslator::touch_pixels(float x, float y) const {
    return {x * static_cast<float>(geometry_.pixel_w), y * static_cast<float>(geometry_.pixel_h)};
}

void InputTranslator::pointer(PointerEvent::Type type, std::int64_t id, float px, float py,
                              InputFrame& frame) const {
    const ViewPoint at = to_view_uv(geometry_.view, px, py);
    frame.pointer.push_back({type, at.u, at.v, id});
}

void InputTranslator::key(const SDL_KeyboardEvent& key, InputFrame& frame) const {
    const bool released = key.type == SDL_KEYUP;
    // Auto-repeat is dropped ahead of both tables, so holding F11 toggles full screen once and a
    // held arrow gives one press until its release.
    if (!released && key.repeat) return;
    for (const NamedKey& k : kNamedKeys)
        if (k.scancode == key.keysym.scancode) frame.keys.push_back({!released, k.name});
    for (const KeyBinding& b : kKeys) {
        if (b.scancode != key.keysym.scancode || b.on_release != released) continue;
        // KMOD_ALT has a bit for each side and one shared bit is enough, so left Alt alone makes
        // Alt+Enter, while Return without Alt is skipped here.
        if (b.with != KMOD_NONE && (key.keysym.mod & b.with) == 0) continue;
        if (b.action == KeyAction::Back) frame.back_released = true;
        if (b.action == KeyAction::Screenshot) frame.screenshot_requested = true;
        if (b.action == KeyAction::FullScreen) frame.fullscreen_toggled = true;
    }
}

void InputTranslator::handle(const SDL_Event& e, InputFrame& frame) {
    switch (e.type) {
    case SDL_QUIT:
        frame.quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) frame.quit = true;
        // The app sent to the background: what is held now will never report its release.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) frame.focus_lost = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key, frame);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (real_left_button(e.button)) {
            const PixelPoint p = mouse_pixels(e.button.x, e.button.y);
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down
                                                  : PointerEvent::Type::Up,
                    kMouse, p.x, p.y, frame);
        }
        break;
    case SDL_MOUSEMOTION:
        // Moves are passed on whether or not a button is held, so the reader must track presses
        // itself.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            const PixelPoint p = mouse_pixels(e.motion.x, e.motion.y);
            pointer(PointerEvent::Type::Move, kMouse, p.x, p.y, frame);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const PixelPoint p = touch_pixels(e.tfinger.x, e.tfinger.y);
        const PointerEvent::Type type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                        : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                                 : PointerEvent::Type::Move;
        pointer(type, e.tfinger.fingerId, p.x, p.y, frame);
        break;
    }
    default:
        break;
    }
}

} // namespace lm::sdl
