// Tweens of position, scale and rotation: axes, timing, delay, loops, replacement, pausing,
// completion steps, world and local space.
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace lm::testing {
namespace {

// Starts tweens through the engine, steps the clock with frames(n) and compares the objects with
// values worked out by hand. The tweens begin outside a frame, so n frames give n/60 s of
// progress, and a run of 1 s is half done after 30. The shared Controller has a probe with empty
// steps named moved and scaled: a completion calls one of them by name, and the probe's journal
// shows whether and how often that happened. The controller is made first because the probe is
// added to it.
class TweenTest : public EngineTest {
  protected:
    TweenTest() : controller(make("Controller")), ctl(probe(controller)) {
        ctl.steps["moved"] = [] {};
        ctl.steps["scaled"] = [] {};
    }
    GameObject& controller;
    Probe& ctl;
};

TEST_F(TweenTest, OnlyTheNamedAxesChangeAndTheTargetIsReachedExactlyAtTheEnd) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject&)> start;
        std::function<Vec3(const GameObject&)> read;
        Vec3 end;
    };
    const Case cases[] = {
        {"move x and y",
         [](Engine& e, GameObject& o) {
             e.move(o, Vec2{3.3f, -4.1f}).time(1);
         },
         [](const GameObject& o) { return o.position(); },
         {3.3f, -4.1f, 7}},
        {"move y alone",
         [](Engine& e, GameObject& o) {
             // The mask names y alone, so both 9s have to be ignored: x stays 1 and z stays 7.
             e.tween(o, TweenKind::Move, axis::Y, {9, 0.7f, 9}).time(1);
         },
         [](const GameObject& o) { return o.position(); },
         {1, 0.7f, 7}},
        {"move x, y and z",
         [](Engine& e, GameObject& o) {
             e.move(o, Vec3{-1, -2, -3}).time(1);
         },
         [](const GameObject& o) { return o.position(); },
         {-1, -2, -3}},
        {"scale x and y",
         [](Engine& e, GameObject& o) {
             e.scale(o, {0.3f, 2.7f}).time(1);
         },
         [](const GameObject& o) { return o.local_scale(); },
         {0.3f, 2.7f, 5}},
        {"rotate about z",
         [](Engine& e, GameObject& o) { e.rotate_z(o, 33.3f).time(1); },
         [](const GameObject& o) { return o.local_rotation(); },
         {10, 20, 33.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = make(c.what, {1, 2, 7});
        o.set_local_scale({1, 1, 5});
        // Three different angles show that turning about z leaves 10 and 20 as they are.
        o.set_local_rotation({10, 20, 30});
        const Vec3 start = c.read(o);
        c.start(engine, o);
        frames(30);
        const Vec3 half = c.read(o);
        // An axis the tween leaves alone has the same start and end, so the mean is the value
        // itself. For the first case x is (1 + 3.3) / 2 = 2.15.
        EXPECT_NEAR(half.x, (start.x + c.end.x) / 2, 1e-3);
        EXPECT_NEAR(half.y, (start.y + c.end.y) / 2, 1e-3);
        EXPECT_NEAR(half.z, (start.z + c.end.z) / 2, 1e-3);
        frames(30);
        EXPECT_EQ(c.read(o), c.end); // exactly, not nearly
        EXPECT_FALSE(engine.tweens().running(o, TweenKind::Move));
        EXPECT_FALSE(engine.tweens().running(o, TweenKind::Scale));
        EXPECT_FALSE(engine.tweens().running(o, TweenKind::Rotate));
    }
}

TEST_F(TweenTest, SpeedGivesTheDurationFromTheDistance) {
    // The rocking of a button: +5 to -5 degrees at 45 degrees a second takes 10/45 s, which is
    // 13.3 frames at 60 Hz: it lands in the 14th frame.
    GameObject& btn = make("btn");
    btn.set_local_rotation({0, 0, 5});
    engine.rotate_z(btn, -5).speed(45).then(controller, "moved");
    // At 45 degrees a second a frame turns 0.75 degrees, so 13 frames give 5 - 9.75 = -4.75. A
    // full 14th step would reach -5.5, but the tween stops at its target of -5.
    frames(13);
    EXPECT_GT(btn.local_rotation().z, -5);
    EXPECT_NEAR(btn.local_rotation().z, 5 - 45 * 13 * kDt, 1e-3);
    EXPECT_EQ(count_of(journal, "Controller moved"), 0);
    frames(1);
    EXPECT_EQ(btn.local_rotation().z, -5);
    EXPECT_EQ(count_of(journal, "Controller moved"), 1);

    // A move of 5 units (3-4-5) at 2 units a second: 2.5 s.
    GameObject& part = make("part", {1, 1, 0});
    engine.move(part, Vec2{4, 5}).speed(2);
    // 2.5 s are 150 frames. After 149 of them x is 1 + 3 * 149 / 150 = 3.98, just short of 4.
    frames(149);
    EXPECT_LT(part.position().x, 4);
    frames(1);
    EXPECT_EQ(part.position(), (Vec3{4, 5, 0}));
}

TEST_F(TweenTest, NothingMovesDuringTheDelayAndTheStartIsReadWhenItEnds) {
    GameObject& o = make("o", {0, 0, 0});
    engine.move(o, Vec2{10, 0}).delay(0.5f).time(1);
    frames(15);
    EXPECT_EQ(o.position().x, 0);
    // The tween must neither undo this change nor remember the old start. Had it read x = 0 when
    // it was created, it would be at 5 half way through the run instead of 7.
    o.set_local_position({4, 0, 0}); // moved by something else while the tween waits
    frames(14);
    EXPECT_EQ(o.position().x, 4) << "still waiting";
    frames(31); // 0.5 s delay + 0.5 s of the run: half way from 4, not from 0
    EXPECT_NEAR(o.position().x, 7, 0.02);
    // 90 frames in total: 30 of delay and 60 of run.
    frames(30);
    EXPECT_EQ(o.position().x, 10);
}

TEST_F(TweenTest, PingPongGoesAndComesBackForeverAndLoopRestartsFromTheStart) {
    GameObject& pp = make("pp");
    GameObject& lp = make("lp");
    engine.move(pp, Vec2{1, 0}).time(0.5f).ping_pong().then(controller, "moved");
    engine.move(lp, Vec2{1, 0}).time(0.5f).repeat().then(controller, "moved");
    struct Sample {
        int frame;
        float ping_pong, loop;
    };
    // One run takes 30 frames. At frame 30 the ping-pong is at its far end, while the loop is
    // already back at 0; at 45 the one is on its way back and the other on its way out. Frame 600
    // is 10 round trips and 20 loops, so an error adding up per round would show there.
    const Sample samples[] = {{15, 0.5f, 0.5f}, {30, 1, 0},       {45, 0.5f, 0.5f},
                              {60, 0, 0},       {75, 0.5f, 0.5f}, {600, 0, 0}};
    int at = 0;
    for (const Sample& s : samples) {
        // Sample frames count from the start of the tweens, so only the difference is run: 15
        // frames to get from 15 to 30.
        frames(s.frame - at);
        at = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(pp.position().x, s.ping_pong, 1e-3);
        EXPECT_NEAR(lp.position().x, s.loop, 1e-3);
    }
    EXPECT_TRUE(engine.tweens().running(pp, TweenKind::Move));
    EXPECT_TRUE(engine.tweens().running(lp, TweenKind::Move));
    EXPECT_EQ(count_of(journal, "Controller moved"), 0) << "loops never complete";
}

TEST_F(TweenTest, RotationToMinus1080TurnsThreeTimesWithAnglesNeverWrapped) {
    GameObject& wheel = make("wheel");
    engine.rotate_z(wheel, -1080).time(3);
    float last = 0;
    for (int i = 0; i < 180; ++i) {
        frames();
        const float now = wheel.local_rotation().z;
        // Turning towards -1080 the angle may only fall. Wrapping it into one turn would make it
        // jump up and fail here.
        ASSERT_LE(now, last) << "frame " << i;
        ASSERT_LT(last - now, 6.01f) << "one frame turns 1080/180 degrees, frame " << i;
        last = now;
    }
    EXPECT_EQ(wheel.local_rotation().z, -1080);
    EXPECT_EQ(wheel.rotation_z(), -1080);
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOneWhoseCompletionNeverRuns) {
    GameObject& o = make("o");
    ctl.steps["first"] = [] {};
    ctl.steps["second"] = [] {};
    engine.move(o, Vec2{5, 0}).time(1).then(controller, "first");
    engine.scale(o, {2, 2}).time(1).then(controller, "scaled"); // another kind: untouched
    frames(30);
    // Starts from where the first move had got to, x = 2.5, and takes x back to 0 while y goes to
    // 5.
    engine.move(o, Vec2{0, 5}).time(1).then(controller, "second");
    // Long enough for the first move to have finished too, had it still been running, so its count
    // of 0 means it was dropped.
    frames(120);
    EXPECT_EQ(count_of(journal, "Controller first"), 0);
    EXPECT_EQ(count_of(journal, "Controller second"), 1);
    EXPECT_EQ(count_of(journal, "Controller scaled"), 1);
    EXPECT_EQ(o.position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(o.local_scale(), (Vec3{2, 2, 1}));
}

TEST_F(TweenTest, TheSameTweenAgainKeepsTheRunningOneWithItsProgressAndPause) {
    GameObject& o = make("o");
    // Target, time and completion are the same at each call, which is what makes it the same
    // tween.
    auto again = [&] { engine.move(o, Vec2{6, 0}).time(1).then(controller, "moved"); };
    again();
    frames(30);
    again(); // progress kept: not restarted from x = 3
    // 40 of 60 frames done puts x at 6 * 40 / 60 = 4. A restart from x = 3 would have reached 3.5
    // by now.
    frames(10);
    EXPECT_NEAR(o.position().x, 4, 1e-3);
    engine.pause_tweens(o);
    again(); // still paused
    frames(30);
    EXPECT_NEAR(o.position().x, 4, 1e-3);
    EXPECT_TRUE(engine.tweens().paused(o, TweenKind::Move));
    engine.resume_tweens(o);
    // 20 of the 60 frames are left, as the paused ones do not count. After 19 of them x is 5.9.
    frames(19);
    EXPECT_LT(o.position().x, 6);
    frames(1);
    EXPECT_EQ(o.position().x, 6);
    // Three calls, but one tween and so one completion.
    EXPECT_EQ(count_of(journal, "Controller moved"), 1);
}

TEST_F(TweenTest, PauseAndResumeTakeEveryTweenOfTheObjectAndNoOther) {
    GameObject& o = make("o");
    GameObject& other = make("other");
    engine.move(o, Vec2{1, 0}).time(1);
    engine.scale(o, {3, 3}).time(1);
    engine.rotate_z(o, 90).time(1);
    engine.move(other, Vec2{1, 0}).time(1);
    frames(30);
    engine.pause_tweens(o);
    // The other object gets 90 frames in all and finishes its 60-frame move, while the paused one
    // stays half way.
    frames(60);
    EXPECT_NEAR(o.position().x, 0.5f, 1e-3);
    EXPECT_NEAR(o.local_scale().x, 2, 1e-3);
    EXPECT_NEAR(o.local_rotation().z, 45, 1e-2);
    EXPECT_EQ(other.position().x, 1);
    engine.resume_tweens(o);
    frames(30);
    EXPECT_EQ(o.position().x, 1);
    EXPECT_EQ(o.local_scale().x, 3);
    EXPECT_EQ(o.local_rotation().z, 90);
}

TEST_F(TweenTest, StopLeavesTheObjectWhereItIsWithoutCompletion) {
    GameObject& o = make("o");
    engine.move(o, Vec2{1, 0}).time(1).then(controller, "moved");
    engine.scale(o, {2, 2}).time(1).then(controller, "scaled");
    frames(30);
    engine.stop_tweens(o);
    // Read after the stop and compared exactly below, so the slightest further movement would
    // fail.
    const Vec3 at = o.position();
    frames(60);
    EXPECT_EQ(o.position(), at);
    EXPECT_NEAR(o.local_scale().x, 1.5f, 1e-3);
    EXPECT_EQ(count_of(journal, "Controller moved"), 0);
    EXPECT_EQ(count_of(journal, "Controller scaled"), 0);
}

TEST_F(TweenTest, CompletionStepRunsByNameOnItsTargetAfterEveryTweenOfTheFrameMoved) {
    GameObject& a = make("a");
    GameObject& b = make("b");
    // A place b does not pass through, so the check cannot succeed unless the step has run and
    // copied b's position.
    Vec3 b_seen{-1, -1, -1};
    std::uint64_t frame_seen = 0;
    ctl.steps["moved"] = [&] {
        b_seen = b.position();
        frame_seen = engine.frame_count();
    };
    engine.move(a, Vec2{1, 0}).time(0.5f).then(controller, "moved");
    engine.move(b, Vec2{2, 0}).time(0.5f);
    frames(30);
    EXPECT_EQ(count_of(journal, "Controller moved"), 1);
    EXPECT_EQ(frame_seen, 29u) << "in the frame the tween ended";
    EXPECT_EQ(b_seen, (Vec3{2, 0, 0})) << "b's tween (updated after a's) had already landed";

    // A completion naming a step nobody has is a fault in the log, not a crash.
    engine.move(a, Vec2{0, 0}).time(0.1f).then(controller, "noSuchStep");
    // 0.1 s is 6 frames, so the completion falls well inside these 10. The fault names noSuchStep
    // twice: as what is missing and as the step being run, where a direct call_step from a test
    // gives "(no step)".
    frames(10);
    EXPECT_EQ(rec.count("fault step noSuchStep on \"Controller\" in noSuchStep"), 1);
}

TEST_F(TweenTest, WorldMovesAndLocalMovesUnderAMovedAndScaledParent) {
    GameObject& parent = make("parent", {10, 0, 0});
    parent.set_local_scale({2, 2, 1});
    // Under a parent at 10 with scale 2, local x = 1 is world x = 12. The move to 14 is therefore
    // at 13 half way.
    GameObject& world = make("world", {1, 0, 0}, &parent);
    GameObject& local = make("local", {1, 0, 0}, &parent);
    engine.move(world, Vec2{14, 2}).time(1);
    engine.move(local, Vec2{3, 0}).local().time(1);
    frames(30);
    EXPECT_NEAR(world.position().x, 13, 1e-3); // half way in world units
    EXPECT_NEAR(local.local_position().x, 2, 1e-3);
    frames(30);
    EXPECT_NEAR(world.position().x, 14, 1e-5);
    EXPECT_NEAR(world.position().y, 2, 1e-5);
    // The world target taken back through the parent: (14 - 10) / 2 = 2 and 2 / 2 = 1.
    EXPECT_NEAR(world.local_position().x, 2, 1e-5);
    EXPECT_NEAR(world.local_position().y, 1, 1e-5);
    // The local tween sets these values without going through the parent, so they can be compared
    // exactly; in the world, x is 10 + 2 * 3 = 16.
    EXPECT_EQ(local.local_position(), (Vec3{3, 0, 0}));
    EXPECT_EQ(local.position(), (Vec3{16, 0, 0}));
}

} // namespace
} // namespace lm::testing
