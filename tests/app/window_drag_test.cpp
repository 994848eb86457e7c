// A part dragged with the window's own events on stage 4's first wall: a hand that slides onto
// the wall's place and lifts at once sends its last motion and its lift in the same poll, and
// the wall must still land where it was let go.
#include "tests/app/window_fixture.h"

namespace lm::testing {
namespace {

enum class Hand { Mouse, Finger };

// The hand's press, motion or lift at a world point: finger 1, or the left mouse button.
SDL_Event event(Hand hand, Uint32 mouse_type, Uint32 finger_type, Vec2 at) {
    return hand == Hand::Finger ? finger_at(finger_type, 1, at) : mouse_at(mouse_type, at, kW, kH);
}
SDL_Event down(Hand h, Vec2 at) { return event(h, SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, at); }
SDL_Event motion(Hand h, Vec2 at) { return event(h, SDL_MOUSEMOTION, SDL_FINGERMOTION, at); }
SDL_Event up(Hand h, Vec2 at) { return event(h, SDL_MOUSEBUTTONUP, SDL_FINGERUP, at); }

class WallInTheWindow : public StageInTheWindow {
  protected:
    WallInTheWindow() : StageInTheWindow(4) {
        frames(75); // "wall" has flown in to its supply spot and may be taken
    }
    Vec3 wall() const { return engine->find("wall").position(); }
};

TEST_F(WallInTheWindow, ASlideOntoThePlaceLiftedInTheSamePollLandsTheWall) {
    constexpr Vec2 kSupply{0.1223f, 0.8f}, kAbove{0.1223f, 1.6f}, kOnPlace{0.0f, -0.6f},
        kOff{3.5f, 2.5f};
    struct Case {
        Hand hand;
        Vec2 lifted_at;
        bool lands;
    };
    const Case cases[] = {
        {Hand::Mouse, kOff, false}, // let go elsewhere: back to the supply spot
        {Hand::Finger, kOff, false},
        {Hand::Finger, kOnPlace, true}, // last: the wall is placed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.hand == Hand::Mouse ? "mouse " : "finger ")
                                          << c.lifted_at.x << "," << c.lifted_at.y);
        send({down(c.hand, kSupply)});
        send({motion(c.hand, kAbove)});
        ASSERT_NEAR(wall().y, kAbove.y, 0.02f) << "the wall follows the hand";
        rec.events.clear();
        send({motion(c.hand, c.lifted_at), up(c.hand, c.lifted_at)}); // one poll
        frames(2);
        if (c.lands) {
            EXPECT_NEAR(wall().x, 0.01319f, 1e-4);
            EXPECT_NEAR(wall().y, -1.171f, 1e-4);
            EXPECT_EQ(rec.count("play tsk"), 1);
        } else {
            EXPECT_NEAR(wall().x, kSupply.x, 1e-4);
            EXPECT_NEAR(wall().y, kSupply.y, 1e-4);
            EXPECT_EQ(rec.count("play tsk"), 0);
        }
    }
}

TEST_F(WallInTheWindow, AMouseSlideOntoThePlaceLiftedInTheSamePollLandsTheWall) {
    send({down(Hand::Mouse, {0.1223f, 0.8f})});
    send({motion(Hand::Mouse, {0.1223f, 1.6f})});
    send({motion(Hand::Mouse, {0.0f, -0.6f}), up(Hand::Mouse, {0.0f, -0.6f})});
    frames(2);
    EXPECT_NEAR(wall().y, -1.171f, 1e-4);
    EXPECT_EQ(rec.count("play tsk"), 1);
}

} // namespace
} // namespace lm::testing
