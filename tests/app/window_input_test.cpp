// The window's input on stage 7's arrow buttons, from SDL events through the translator into the
// real scene: a held button keeps its press until the finger or mouse button lifts, wherever
// the pointer has slid, or the window loses focus; a second finger leaves the first one's
// button alone; the arrow keys press and release the arrow buttons. And on a wide window a
// click on the bar beside the picture presses nothing.
#include "tests/app/window_fixture.h"

namespace lm::testing {
namespace {

SDL_Event mouse(Uint32 type, Vec2 world) { return mouse_at(type, world, kW, kH); }
SDL_Event focus_lost() { return window_event(SDL_WINDOWEVENT_FOCUS_LOST); }

constexpr Vec2 kLeft{-3.32f, -1.14f}, kRight{-2.252f, -1.14f}, kUp{-2.8f, -0.53f},
    kDown{-2.73f, -1.71f}, kAway{3, 2.5f};

// Stage 7 with the crane in and the arrow buttons in place, ready to steer.
class ArrowButtonsInTheWindow : public StageInTheWindow {
  protected:
    ArrowButtonsInTheWindow() : StageInTheWindow(7) {
        frames(66);
        send({mouse(SDL_MOUSEBUTTONDOWN, {3.09f, -1.155f})});
        send({mouse(SDL_MOUSEBUTTONUP, {3.09f, -1.155f})});
        frames(132);
        rec.events.clear();
    }
    Vec3 hook() const { return engine->find("C3").local_position(); }
    long clicks() const { return rec.count("play click"); }
};

TEST_F(ArrowButtonsInTheWindow, AHeldButtonKeepsItsPressWhenThePointerSlidesOffAndReleasesOnce) {
    const Vec3 start = hook();
    send({mouse(SDL_MOUSEBUTTONDOWN, kLeft)});
    frames(5);
    send({mouse(SDL_MOUSEMOTION, kAway)}); // off the button, over the house
    frames(10);
    const float sliding = hook().x;
    frames(5);
    EXPECT_LT(hook().x, sliding) << "still moving with the pointer off the button";
    EXPECT_EQ(clicks(), 1);
    send({mouse(SDL_MOUSEBUTTONUP, kAway)});
    EXPECT_EQ(clicks(), 2) << "the release step ran";
    const float stopped = hook().x;
    frames(20);
    EXPECT_EQ(hook().x, stopped);
    EXPECT_LT(stopped, start.x);
    EXPECT_EQ(clicks(), 2) << "and only once";
}

TEST_F(ArrowButtonsInTheWindow, ASecondFingerOnAnotherButtonLeavesTheFirstAlone) {
    send({finger_at(SDL_FINGERDOWN, 1, kLeft)});
    frames(5);
    send({finger_at(SDL_FINGERDOWN, 2, kUp)});
    frames(5);
    const Vec3 mid = hook();
    frames(5);
    EXPECT_LT(hook().x, mid.x) << "still going left";
    EXPECT_EQ(hook().y, mid.y) << "the second finger's button did nothing";
    send({finger_at(SDL_FINGERUP, 2, kUp)});
    frames(5);
    EXPECT_LT(hook().x, mid.x - 0.1f) << "the second finger's lift did not stop it";
    EXPECT_EQ(clicks(), 1);
    send({finger_at(SDL_FINGERUP, 1, kLeft)});
    EXPECT_EQ(clicks(), 2);
    const Vec3 stopped = hook();
    frames(10);
    EXPECT_EQ(hook(), stopped);
    // A finger that touched while another was down does nothing when it lifts later either.
    send({finger_at(SDL_FINGERDOWN, 1, kRight)});
    send({finger_at(SDL_FINGERDOWN, 2, kDown)});
    send({finger_at(SDL_FINGERUP, 1, kRight)});
    send({finger_at(SDL_FINGERUP, 2, kDown)});
    frames(10);
    EXPECT_EQ(clicks(), 3) << "the press on \"Right\" is silent, its release clicks";
    EXPECT_EQ(hook().y, stopped.y);
}

TEST_F(ArrowButtonsInTheWindow, TheArrowKeysPressAndReleaseTheArrowButtons) {
    const struct {
        SDL_Scancode code;
        bool clicks_on_press;
        bool horizontal;
        float direction;
    } keys[] = {{SDL_SCANCODE_LEFT, true, true, -1},
                {SDL_SCANCODE_DOWN, false, false, -1},
                {SDL_SCANCODE_RIGHT, false, true, +1},
                {SDL_SCANCODE_UP, true, false, +1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(k.code));
        rec.events.clear();
        const Vec3 from = hook();
        send({key(SDL_KEYDOWN, k.code)});
        frames(3);
        send({key(SDL_KEYDOWN, k.code, 1), key(SDL_KEYDOWN, k.code, 1)}); // the key repeats
        frames(16);
        EXPECT_EQ(clicks(), k.clicks_on_press ? 1 : 0);
        send({key(SDL_KEYUP, k.code)});
        EXPECT_EQ(clicks(), k.clicks_on_press ? 2 : 1);
        const Vec3 stopped = hook();
        const float moved = k.horizontal ? stopped.x - from.x : stopped.y - from.y;
        EXPECT_GT(moved * k.direction, 0.01f);
        frames(10);
        EXPECT_EQ(hook(), stopped);
    }
}

TEST(ArrowKeys, DoNothingWhileTheirButtonsWaitOffScreen) {
    // Stage 8's arrow buttons are enabled from the start but wait off screen until the crane
    // is in; a key then must not steer the hook away from the crane still on its way.
    Content content(LM_ASSET_DIR);
    app::register_game(content.registry());
    Engine engine(content);
    Recorder rec;
    engine.add_observer(rec);
    engine.load_scene(8);
    for (int i = 0; i < 10; ++i)
        engine.frame(1.0 / 60);
    const GameObject& hook = engine.find("Crane3");
    const Vec3 at = hook.local_position();
    engine.key_down("left");
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60);
    engine.key_up("left");
    engine.frame(1.0 / 60);
    EXPECT_EQ(rec.count("play click"), 0);
    EXPECT_EQ(hook.local_position(), at);
    EXPECT_EQ(hook.parent(), engine.try_find("Crane2"));
}

TEST_F(ArrowButtonsInTheWindow, OneButtonIsHeldAtATimeAndFocusLossLetsAKeyGo) {
    // The mouse holds "Up"; the right arrow key meanwhile does nothing.
    send({mouse(SDL_MOUSEBUTTONDOWN, kUp)});
    frames(3);
    const float x = hook().x;
    send({key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
    frames(5);
    send({key(SDL_KEYUP, SDL_SCANCODE_RIGHT)});
    EXPECT_EQ(hook().x, x);
    EXPECT_EQ(clicks(), 1);
    send({mouse(SDL_MOUSEBUTTONUP, kUp)});
    EXPECT_EQ(clicks(), 2);
    // The left key holds "Left"; a click on "Down" meanwhile does nothing.
    send({key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
    frames(3);
    const float y = hook().y;
    send({mouse(SDL_MOUSEBUTTONDOWN, kDown)});
    send({mouse(SDL_MOUSEBUTTONUP, kDown)});
    frames(3);
    EXPECT_EQ(hook().y, y);
    EXPECT_EQ(clicks(), 3);
    // The window loses focus with the key still down: its button is let go.
    send({focus_lost()});
    EXPECT_EQ(clicks(), 4);
    const Vec3 stopped = hook();
    frames(10);
    EXPECT_EQ(hook(), stopped);
    send({key(SDL_KEYUP, SDL_SCANCODE_LEFT)}); // the late release changes nothing
    EXPECT_EQ(clicks(), 4);
}

TEST_F(ArrowButtonsInTheWindow, FocusLossEndsAMouseHoldWhereItWas) {
    send({mouse(SDL_MOUSEBUTTONDOWN, kLeft)});
    frames(5);
    send({focus_lost()});
    EXPECT_EQ(clicks(), 2) << "the release step ran";
    const Vec3 stopped = hook();
    frames(10);
    EXPECT_EQ(hook(), stopped);
    send({mouse(SDL_MOUSEBUTTONUP, kLeft)}); // the late release changes nothing
    EXPECT_EQ(clicks(), 2);
    send({mouse(SDL_MOUSEBUTTONDOWN, kRight)}); // and the next press is a press
    frames(5);
    EXPECT_GT(hook().x, stopped.x);
}

// Stage 3's "next" button waits beyond the right edge of the view, enabled, from the start.
class StageThreeOnAWideScreen : public StageInTheWindow {
  protected:
    static constexpr int kWideW = 2340, kWideH = 1080;
    StageThreeOnAWideScreen() : StageInTheWindow(3) {
        in.set_geometry({kWideW, kWideH, kWideW, kWideH, letterbox(kWideW, kWideH, 1.5f)});
        frames(120);
        rec.events.clear();
    }
    // Where a world point is on this window, in pixels.
    PixelPoint pixel(Vec2 world) const {
        const ViewRect v = letterbox(kWideW, kWideH, 1.5f);
        return {static_cast<float>(v.x) + window_u(world.x) * static_cast<float>(v.w),
                static_cast<float>(v.y) + window_v(world.y) * static_cast<float>(v.h)};
    }
};

TEST_F(StageThreeOnAWideScreen, AClickOrATouchOnTheBarPressesNothing) {
    const PixelPoint next = pixel({7.2f, 2.41f});
    ASSERT_GT(next.x, letterbox(kWideW, kWideH, 1.5f).x + letterbox(kWideW, kWideH, 1.5f).w)
        << "on the right bar";
    const int x = static_cast<int>(next.x), y = static_cast<int>(next.y);
    send({mouse_button(SDL_MOUSEBUTTONDOWN, x, y)});
    send({mouse_button(SDL_MOUSEBUTTONUP, x, y)});
    send({finger(SDL_FINGERDOWN, 4, next.x / kWideW, next.y / kWideH)});
    send({finger(SDL_FINGERUP, 4, next.x / kWideW, next.y / kWideH)});
    frames(3);
    EXPECT_FALSE(engine->pending_scene());
    EXPECT_EQ(rec.count("play click"), 0);
    EXPECT_EQ(rec.events, std::vector<std::string>{});
}

} // namespace
} // namespace lm::testing
