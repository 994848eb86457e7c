// The hint arrow and the button rocking.
#include "core/effects.h"
#include "core/hint_arrow.h"
#include "core/script.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

TEST_F(WorldFixture, DownArrowPlacesShowsAndBobsDownToDepthMinus3) {
    GameObject& arrow = sprite("Arrow", {5, 5, 0}, false);
    arrow.add<game::LeftArrowEffect>(); // a scene may carry one; downArrow removes it
    frames();
    game::down_arrow(engine, 1, 2);
    game::down_arrow(engine, 1, 2); // twice in one frame: still one bobbing effect
    EXPECT_EQ(arrow.get<Sprite>()->color, kWhite);
    EXPECT_FLOAT_EQ(arrow.position().x, 1);
    frames();
    int effects = 0;
    for (const auto& c : arrow.components())
        effects += c->type_name() == "DownArrowEffect";
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(arrow.get<game::LeftArrowEffect>(), nullptr);
    float lowest = 2, deepest = 0;
    // 91 frames: the bob starts the frame after down_arrow and is at a low point 90 frames in.
    for (int i = 0; i < 91; ++i) {
        frames();
        lowest = std::min(lowest, arrow.position().y);
        deepest = std::min(deepest, arrow.position().z);
        EXPECT_FLOAT_EQ(arrow.position().x, 1);
    }
    EXPECT_NEAR(lowest, 1.8f, 1e-3);
    EXPECT_NEAR(deepest, -3, 1e-3);
    EXPECT_GT(arrow.position().y, 1.8f) << "and back up again";
}

TEST_F(WorldFixture, ButtonEffectRocksFromPlus5ToMinus5AndEachNewOneTurnsFurther) {
    GameObject& btn = sprite("btn", {0, 0, 0});
    btn.add<game::ButtonEffect>();
    frames();
    // +5 at start, then towards -5 at 45 degrees a second: 10/45 s for one swing.
    float lo = 100, hi = -100;
    for (int i = 0; i < 60; ++i) {
        frames();
        lo = std::min(lo, btn.local_rotation().z);
        hi = std::max(hi, btn.local_rotation().z);
    }
    EXPECT_NEAR(lo, -5, 0.8f);
    EXPECT_NEAR(hi, 5, 0.8f);
    engine.stop_tweens(btn);
    const float stopped = btn.local_rotation().z;
    btn.add<game::ButtonEffect>();
    frames();
    EXPECT_NEAR(btn.local_rotation().z, stopped + 5, 0.8f);
    const TweenSpec* plan = engine.tweens().spec_of(btn, TweenKind::Rotate);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->loop, LoopMode::PingPong);
    EXPECT_FLOAT_EQ(plan->speed, 45);
    EXPECT_FLOAT_EQ(plan->to.z, -5);
}

// The arrow's tip (its pivot, at its picture's bottom middle) goes to the point it is given; a
// point that would put part of its picture past an edge of the view (x -5.625..5.625, y
// -3.75..3.75) moves in just far enough, and only on that axis.
TEST_F(WorldFixture, DownArrowPutsTheTipAtThePointAndTheWholeArrowInView) {
    collection.sprites.push_back({"arrow", "art/none.svg", {0.74f, 0.92f}, {0.5f, 0}, {}});
    GameObject& arrow = engine.world().create("Arrow");
    arrow.add<Sprite>(&collection, collection.find("arrow"));
    const struct {
        Vec2 at, tip;
    } cases[] = {
        {{1, 2}, {1, 2}},                 // well inside
        {{-3.5f, -0.6f}, {-3.5f, -0.6f}}, // a window's hole
        {{2.6f, 2.9f}, {2.6f, 2.83f}},    // its top would be past the top edge
        {{5.5f, 0}, {5.255f, 0}},         // its right half past the right edge
        {{-5.6f, 3.5f}, {-5.255f, 2.83f}},
        {{0, -3.75f}, {0, -3.75f}}, // the tip on the bottom edge, the picture above it
        {{0, -4.2f}, {0, -3.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        game::down_arrow(engine, c.at.x, c.at.y, -3);
        EXPECT_NEAR(arrow.position().x, c.tip.x, 1e-4f);
        EXPECT_NEAR(arrow.position().y, c.tip.y, 1e-4f);
        EXPECT_FLOAT_EQ(arrow.position().z, -3);
    }
}

// A controller that readies its button, as the stages do on each tap.
class Readier final : public game::Script {
  public:
    std::string_view type_name() const override { return "Readier"; }
    void ready_again(std::string_view button) const { rock(button); }
};

long rocking_effects(const GameObject& o) {
    long n = 0;
    for (const auto& c : o.components())
        n += c->type_name() == game::ButtonEffect::kType && !c->removed();
    return n;
}

// A child tapping away readies a button thousands of times: it keeps one effect, and turns as
// a fresh effect each time would (+5 from where it stands; twice in one frame, +10).
TEST_F(WorldFixture, RockingAButtonAgainKeepsOneEffectAndTurnsItAsANewOneWould) {
    GameObject& btn = sprite("btn", {0, 0, 0});
    auto& readier = engine.world().create("Scene").add<Readier>();
    frames();
    readier.ready_again("btn");
    readier.ready_again("btn"); // before the first has started
    EXPECT_EQ(rocking_effects(btn), 1);
    frames();
    EXPECT_NEAR(btn.local_rotation().z, 10, 0.8f);
    for (int i = 0; i < 1000; ++i) {
        engine.stop_tweens(btn);
        const float stopped = btn.local_rotation().z;
        readier.ready_again("btn");
        frames();
        ASSERT_NEAR(btn.local_rotation().z, stopped + 5, 0.8f) << i;
    }
    EXPECT_EQ(rocking_effects(btn), 1);
    const TweenSpec* plan = engine.tweens().spec_of(btn, TweenKind::Rotate);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->loop, LoopMode::PingPong);
    EXPECT_FLOAT_EQ(plan->to.z, -5);
}

} // namespace
} // namespace lm::testing
