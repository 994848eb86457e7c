/*
 * Feeds hand-made SDL events through an InputTranslator and checks the InputFrame that comes out.
 * Mouse and finger positions arrive in different units and must both end as fractions of the
 * letterboxed view, while keys become one-frame requests or named key events. The geometry has to
 * be set before pointer events are handled, since the conversion depends on it. A translator lives
 * for a whole test, but each batch of events gets a fresh frame, so flags from one batch cannot
 * show up in the next.
 */
#include "platform/sdl/input.h"
#include "tests/support/sdl_events.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lm::sdl {
namespace {

using namespace lm::testing;
using Type = PointerEvent::Type;

// A 1600x800 window: the view is 1200x800 with 200-pixel bars left and right.
class Input : public ::testing::Test {
  protected:
    // Window size first, then drawing size in pixels; they are equal here, so a mouse position is
    // already a pixel. A point becomes u = (x - 200) / 1200 and v = y / 800.
    void SetUp() override { in.set_geometry({1600, 800, 1600, 800, letterbox(1600, 800, 1.5f)}); }

    // Events are handled in the order given and add up in one frame, as when several arrive
    // between two draws.
    InputFrame feed(std::initializer_list<SDL_Event> events) {
        InputFrame f;
        for (const SDL_Event& e : events)
            in.handle(e, f);
        return f;
    }

    InputTranslator in;
};

// The tolerance allows for float rounding and for expected values written as short decimals, such
// as -0.083333 for -1/12.
void expect_pointer(const PointerEvent& p, Type type, float u, float v, std::int64_t id = kMouse) {
    EXPECT_EQ(p.type, type);
    EXPECT_NEAR(p.u, u, 1e-4f);
    EXPECT_NEAR(p.v, v, 1e-4f);
    EXPECT_EQ(p.id, id);
}

TEST_F(Input, MouseDragIsDownMovesUpInViewCoordinates) {
    const InputFrame f =
        feed({mouse_motion(100, 100), // hovering over the left bar
              mouse_button(SDL_MOUSEBUTTONDOWN, 800, 400), mouse_motion(1100, 200),
              mouse_button(SDL_MOUSEBUTTONUP, 50, 600), mouse_motion(900, 400)}); // hovering again
    // Stops the test on a wrong count, as the indexing below would otherwise run past the end.
    ASSERT_EQ(f.pointer.size(), 5u);
    // Points on the bars are not clamped or dropped: x 100 gives (100 - 200) / 1200, just below 0.
    expect_pointer(f.pointer[0], Type::Move, -0.083333f, 0.125f);
    expect_pointer(f.pointer[1], Type::Down, 0.5f, 0.5f);
    expect_pointer(f.pointer[2], Type::Move, 0.75f, 0.25f);
    expect_pointer(f.pointer[3], Type::Up, -0.125f, 0.75f); // released over the left bar
    // (900 - 200) / 1200 is 7/12.
    expect_pointer(f.pointer[4], Type::Move, 7.0f / 12, 0.5f);
}

TEST_F(Input, OtherMouseButtonsDoNothing) {
    const InputFrame f = feed({mouse_button(SDL_MOUSEBUTTONDOWN, 800, 400, SDL_BUTTON_RIGHT),
                               mouse_button(SDL_MOUSEBUTTONUP, 800, 400, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(f.pointer.empty());
}

// Which finger counts is the engine's rule; the window passes every finger with its own id.
TEST_F(Input, EveryFingerComesThroughWithItsOwnId) {
    // SDL gives finger positions as fractions of the window, not in pixels. The view fills the
    // window's height, so v comes through unchanged and only u has to allow for the bars.
    const InputFrame f =
        feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 8, 0.0625f, 0.9f),
              finger(SDL_FINGERMOTION, 7, 0.625f, 0.25f), finger(SDL_FINGERUP, 8, 0.0625f, 0.9f),
              finger(SDL_FINGERUP, 7, 0.625f, 0.25f)});
    ASSERT_EQ(f.pointer.size(), 5u);
    expect_pointer(f.pointer[0], Type::Down, 0.5f, 0.5f, 7);
    // 0.0625 of the 1600-pixel window is pixel 100, on the left bar: a point left of the view.
    expect_pointer(f.pointer[1], Type::Down, -1.0f / 12, 0.9f, 8);
    // 0.625 of the window is pixel 1000: two thirds across the view.
    expect_pointer(f.pointer[2], Type::Move, 2.0f / 3, 0.25f, 7);
    expect_pointer(f.pointer[3], Type::Up, -1.0f / 12, 0.9f, 8);
    expect_pointer(f.pointer[4], Type::Up, 2.0f / 3, 0.25f, 7);
}

TEST_F(Input, MouseEventsMadeUpFromTouchesAreNotCountedTwice) {
    // SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID. Of these five
    // events only the two finger ones may come through, or one tap would press twice.
    const InputFrame f =
        feed({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
              mouse_button(SDL_MOUSEBUTTONDOWN, 800, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              mouse_motion(900, 400, SDL_TOUCH_MOUSEID),
              mouse_button(SDL_MOUSEBUTTONUP, 800, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
    ASSERT_EQ(f.pointer.size(), 2u);
    expect_pointer(f.pointer[0], Type::Down, 0.5f, 0.5f, 1);
    expect_pointer(f.pointer[1], Type::Up, 0.5f, 0.5f, 1);
}

TEST_F(Input, LosingFocusIsReported) {
    EXPECT_FALSE(feed({window_event(SDL_WINDOWEVENT_FOCUS_GAINED)}).focus_lost);
    EXPECT_TRUE(feed({window_event(SDL_WINDOWEVENT_FOCUS_LOST)}).focus_lost);
}

TEST(InputHighDensity, MouseWindowCoordinatesAreScaledToPixels) {
    // A window of 600x400 points drawn with 1200x800 pixels.
    InputTranslator in;
    // Two pixels to a point and no bars: the press at (150, 300) is pixel (300, 600), which is
    // 0.25 and 0.75 of the view.
    in.set_geometry({600, 400, 1200, 800, letterbox(1200, 800, 1.5f)});
    InputFrame f;
    in.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 150, 300), f);
    ASSERT_EQ(f.pointer.size(), 1u);
    expect_pointer(f.pointer[0], Type::Down, 0.25f, 0.75f);
}

struct KeyCase {
    SDL_Scancode code;
    Uint32 type;
    // Not zero when the system repeats a key that is held down.
    Uint8 repeat;
    Uint16 mod;
    bool back, screenshot, fullscreen;
};

TEST_F(Input, KeyTable) {
    // The rows run in order through one translator, each as a frame of its own. The modifiers are
    // tested as bits: right Alt with Num Lock on still counts as Alt, while Ctrl or no modifier
    // leaves Return without effect.
    const KeyCase cases[] = {
        {SDL_SCANCODE_ESCAPE, SDL_KEYDOWN, 0, 0, false, false, false}, // back waits for release
        {SDL_SCANCODE_ESCAPE, SDL_KEYUP, 0, 0, true, false, false},
        {SDL_SCANCODE_AC_BACK, SDL_KEYDOWN, 0, 0, false, false, false},
        {SDL_SCANCODE_AC_BACK, SDL_KEYUP, 0, 0, true, false, false},
        {SDL_SCANCODE_F12, SDL_KEYDOWN, 0, 0, false, true, false},
        {SDL_SCANCODE_F12, SDL_KEYDOWN, 1, 0, false, false, false}, // held down: one shot only
        // A letter a child bangs on saves nothing (each picture would be a new file).
        {SDL_SCANCODE_P, SDL_KEYDOWN, 0, 0, false, false, false},
        {SDL_SCANCODE_P, SDL_KEYUP, 0, 0, false, false, false},
        {SDL_SCANCODE_SPACE, SDL_KEYUP, 0, 0, false, false, false},
        {SDL_SCANCODE_F11, SDL_KEYDOWN, 0, 0, false, false, true},
        {SDL_SCANCODE_F11, SDL_KEYDOWN, 1, 0, false, false, false}, // held: toggles once
        {SDL_SCANCODE_F11, SDL_KEYUP, 0, 0, false, false, false},
        {SDL_SCANCODE_RETURN, SDL_KEYDOWN, 0, KMOD_LALT, false, false, true},
        {SDL_SCANCODE_RETURN, SDL_KEYDOWN, 0, KMOD_RALT | KMOD_NUM, false, false, true},
        {SDL_SCANCODE_KP_ENTER, SDL_KEYDOWN, 0, KMOD_LALT, false, false, true},
        {SDL_SCANCODE_RETURN, SDL_KEYDOWN, 0, 0, false, false, false},
        {SDL_SCANCODE_RETURN, SDL_KEYDOWN, 0, KMOD_LCTRL, false, false, false},
        {SDL_SCANCODE_RETURN, SDL_KEYUP, 0, KMOD_LALT, false, false, false},
    };
    for (const KeyCase& c : cases) {
        const InputFrame f = feed({key(c.type, c.code, c.repeat, c.mod)});
        SCOPED_TRACE(::testing::Message()
                     << SDL_GetScancodeName(c.code) << " " << (c.type == SDL_KEYUP ? "up" : "down")
                     << " mod " << c.mod);
        EXPECT_EQ(f.back_released, c.back);
        EXPECT_EQ(f.screenshot_requested, c.screenshot);
        EXPECT_EQ(f.fullscreen_toggled, c.fullscreen);
        // No key in the table quits, not even Escape, which only reports back.
        EXPECT_FALSE(f.quit);
    }
}

// Whether a key holds a button (and so whether its release counts) is the engine's business.
TEST_F(Input, ArrowKeysComeThroughByNameWithoutTheirRepeats) {
    // Three of the eight events must vanish: the repeated left, the letter A and the space bar.
    // The first release of left has no press before it and still comes through, as does the
    // release of right.
    const InputFrame f =
        feed({key(SDL_KEYUP, SDL_SCANCODE_LEFT), key(SDL_KEYDOWN, SDL_SCANCODE_LEFT),
              key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 1), key(SDL_KEYDOWN, SDL_SCANCODE_UP),
              key(SDL_KEYDOWN, SDL_SCANCODE_A), key(SDL_KEYUP, SDL_SCANCODE_SPACE),
              key(SDL_KEYUP, SDL_SCANCODE_RIGHT), key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)});
    // Order counts as well as content, so a press and a release that changed places would fail.
    std::vector<std::pair<bool, std::string>> got;
    for (const KeyEvent& k : f.keys)
        got.emplace_back(k.down, k.name);
    const std::vector<std::pair<bool, std::string>> want{
        {false, "left"}, {true, "left"}, {true, "up"}, {false, "right"}, {true, "down"}};
    EXPECT_EQ(got, want);
}

TEST_F(Input, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(feed({quit}).quit);
    // The close event and SDL_QUIT each suffice alone. A resize is a window event too, so the kind
    // of window event must be looked at.
    EXPECT_TRUE(feed({window_event(SDL_WINDOWEVENT_CLOSE)}).quit);
    EXPECT_FALSE(feed({window_event(SDL_WINDOWEVENT_RESIZED)}).quit);
}

} // namespace
} // namespace lm::sdl
