// One timing rule for every tween, whatever started it: a tween of T s after D s started in
// frame F completes in the frame whose time is F's time + D + T. Each starter below runs in a
// different phase of the frame (input, per-frame updates, start hooks, sequences and delayed
// calls before the tween phase; completions and clip ends after it).
#include "engine/schedule/sequence.h"
#include "engine/sprite/animator.h"
#include "tests/support/engine_fixture.h"

namespace lm::testing {
namespace {

// Starts the tween from whichever hook the test arms.
class Starter final : public Component {
  public:
    static constexpr std::string_view kType = "Starter";
    std::string_view type_name() const override { return kType; }

    std::function<void()> on_start, on_update, on_down;
    void start() override {
        if (on_start) on_start();
    }
    void update() override {
        if (on_update) on_update();
    }
    void on_pointer_down() override {
        if (on_down) on_down();
    }
};

Sequence wait_then(double seconds, std::function<void()> fn) {
    co_await wait(seconds);
    fn();
}

class TweenTimingTest : public EngineTest {
  protected:
    TweenTimingTest() : controller(make("Controller")), ctl(probe(controller)) {
        ctl.steps["landed"] = [this] {
            landed = engine.frame_count();
            landed_time = engine.time();
        };
        ctl.steps["go"] = [this] { go(); };
    }

    // The tween under test: 0.5 s after 0.25 s, so 45 frames at 60 a second.
    void go() {
        started = engine.frame_count();
        started_time = engine.time();
        engine.move(part, Vec2{3, 0}).time(0.5f).delay(0.25f).then(controller, "landed");
    }

    GameObject& controller;
    Probe& ctl;
    GameObject& part = brick("Part", {0, 0, 0});
    std::uint64_t started = 0;
    std::uint64_t landed = 0;
    double started_time = 0, landed_time = 0;
};

enum class Starts { Input, PerFrame, StartHook, Completion, ClipEnd, DelayedCall, Sequence };

class EveryStarter : public TweenTimingTest, public ::testing::WithParamInterface<Starts> {};

TEST_P(EveryStarter, GivesTheSameFrameCount) {
    frames(3); // not at frame 0: the rule is about the starting frame, wherever it is
    switch (GetParam()) {
    case Starts::Input:
        part.add<Starter>().on_down = [this] { go(); };
        engine.pointer_down({0, 0});
        break;
    case Starts::PerFrame:
        controller.add<Starter>().on_update = [this] {
            if (engine.frame_count() == 5) go();
        };
        break;
    case Starts::StartHook:
        controller.add<Starter>().on_start = [this] { go(); };
        break;
    case Starts::Completion:
        engine.move(controller, Vec2{1, 0}).time(0.1f).then(controller, "go");
        break;
    case Starts::ClipEnd: {
        SpriteAnimator& a = part.add<SpriteAnimator>();
        a.clips.push_back({"land", {"bird_1", "bird_2"}, 10, false});
        a.on_completed = [this](SpriteAnimator&, const AnimationClip&) { go(); };
        a.play("land");
        break;
    }
    case Starts::DelayedCall:
        engine.call_later(controller, "go", 0.1);
        break;
    case Starts::Sequence:
        engine.run(ctl, wait_then(0.1, [this] { go(); }));
        break;
    }
    frames(200);
    ASSERT_GT(landed, 0u) << "the tween completed";
    EXPECT_GE(started, 3u);
    EXPECT_EQ(landed - started, 45u);
    EXPECT_NEAR(landed_time - started_time, 0.75, 1e-5);
    EXPECT_EQ(part.position().x, 3.0f);
}

std::string starter_name(const ::testing::TestParamInfo<Starts>& info) {
    static const char* const names[] = {"Input",   "PerFrame",    "StartHook", "Completion",
                                        "ClipEnd", "DelayedCall", "Sequence"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Tweens, EveryStarter,
                         ::testing::Values(Starts::Input, Starts::PerFrame, Starts::StartHook,
                                           Starts::Completion, Starts::ClipEnd, Starts::DelayedCall,
                                           Starts::Sequence),
                         starter_name);

TEST_F(TweenTimingTest, NothingMovesInTheStartingFrameAndTheDelayCountsFromTheNext) {
    // Started from a step that runs before the tween phase (a delayed call due now).
    engine.call_later(controller, "go", 0);
    frames(1);
    EXPECT_EQ(part.position().x, 0.0f) << "the starting frame does not count";
    frames(14);
    EXPECT_EQ(part.position().x, 0.0f) << "still in its 0.25 s delay";
    frames(2);
    EXPECT_GT(part.position().x, 0.0f) << "moving from 0.25 s after the starting frame";
    frames(28);
    EXPECT_EQ(landed, 0u);
    frames(1);
    EXPECT_EQ(landed, started + 45);
    EXPECT_EQ(part.position().x, 3.0f);
}

TEST_F(TweenTimingTest, ATweenStartedBetweenFramesCountsFromTheNextFrame) {
    go(); // set-up code or a test, outside any frame
    frames(45);
    EXPECT_EQ(landed, 44u) << "45 frames, the first being frame 0";
}

} // namespace
} // namespace lm::testing
