// The effects that scenes put on their objects: pulses and spins, blinks, the wheel turned by
// the finger, scrolling textures and objects, and the cracks a trigger area bursts.
#include "core/effects.h"
#include "tests/support/world_fixture.h"

#include <cmath>

namespace lm::testing {
namespace {

// One frame's length. The clock checks below take it off engine.time() to get the time the last
// update saw, so it must equal the step that frames() makes.
constexpr double kFrame = 1.0 / 60;

// Each row puts one effect on an object of its own, already turned to 10 degrees, and reads back
// the tween the effect planned. A plan runs either for a set time or at a set speed; the field
// that does not apply is 0.
TEST_F(WorldFixture, StandingTweensArePlannedAsEachEffectSays) {
    const struct {
        const char* what;
        void (*add)(GameObject&);
        TweenKind kind;
        Vec3 to;
        float time, speed;
        ease::Fn ease;
        LoopMode loop;
        // The object stands at 10 before the effect starts. Rotation first adds 5, hence 15; the
        // other two leave the angle where it was.
        float start_z; // the angle right after the start
    } cases[] = {
        {"ScaleBtnEffect",
         [](GameObject& o) { o.add<game::ScaleBtnEffect>(); },
         TweenKind::Scale,
         {1.1f, 1.1f, 1},
         0.5f,
         0,
         ease::out_elastic,
         LoopMode::PingPong,
         10},
        {"LoopRotate",
         [](GameObject& o) { o.add<game::LoopRotate>(); },
         TweenKind::Rotate,
         {0, 0, -1080},
         0,
         45,
         ease::linear,
         LoopMode::Loop,
         10},
        {"Rotation",
         [](GameObject& o) { o.add<game::Rotation>(); },
         TweenKind::Rotate,
         {0, 0, -15000},
         0,
         20,
         ease::linear,
         LoopMode::None,
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = sprite(c.what, {0, 0, 0});
        o.set_local_rotation({0, 0, 10});
        c.add(o);
        frames();
        const TweenSpec* plan = engine.tweens().spec_of(o, c.kind);
        ASSERT_NE(plan, nullptr);
        EXPECT_FLOAT_EQ(plan->to.x, c.to.x);
        EXPECT_FLOAT_EQ(plan->to.y, c.to.y);
        EXPECT_FLOAT_EQ(plan->to.z, c.to.z);
        EXPECT_FLOAT_EQ(plan->duration, c.time);
        EXPECT_FLOAT_EQ(plan->speed, c.speed);
        EXPECT_EQ(plan->ease, c.ease);
        EXPECT_EQ(plan->loop, c.loop);
        // Started in this frame: the first step of the tween comes with the next.
        EXPECT_NEAR(o.local_rotation().z, c.start_z, 1e-3);
    }
}

TEST_F(WorldFixture, SpinsTurnClockwiseAtTheirSpeed) {
    GameObject& spin = sprite("spin", {0, 0, 0});
    spin.add<game::LoopRotate>();
    GameObject& sun = sprite("sun", {0, 0, 0});
    sun.add<game::Rotation>();
    frames();
    seconds(2);
    // LoopRotate goes from 0 at 45 degrees a second, so 2 s give -90. Rotation jumps to +5 first
    // and then turns 20 a second: 5 - 40 = -35.
    EXPECT_NEAR(spin.local_rotation().z, -90, 1);
    EXPECT_NEAR(sun.local_rotation().z, 5 - 40, 1);
    seconds(23); // LoopRotate ran its 1080 degrees and began again from 0
    // 25 s at 45 degrees a second come to 1125, which is 45 past the full 1080, so the angle
    // should be about -45. Taking -1125 from it leaves 1080, a remainder of 0.
    EXPECT_NEAR(std::fmod(spin.local_rotation().z - 25 * -45.0f, 1080.0f), 0, 2);
    // The remainder above is also 0 for a spin that ran straight on to -1125; this bound tells a
    // restart from that.
    EXPECT_GT(spin.local_rotation().z, -1080);
}

// BlinkEffect's spells: each lasts the length it drew, and one drawn shorter than a frame (0
// included) ends on the next frame.
TEST_F(WorldFixture, BlinkSpellsLastWhatTheyDrewAndAShortOneEndsOnTheNextFrame) {
    GameObject& star = sprite("star", {0, 0, 0}, false);
    auto& blink = star.add<game::BlinkEffect>();
    frames(); // started: hidden, first length drawn
    float alpha = star.get<Sprite>()->color.a;
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(star.get<Sprite>()->color.r, 1);
    // The component keeps the length of the current spell in its time field and overwrites it at
    // the next draw, so the test copies it as each spell begins.
    float drawn = blink.time;
    int spell_frames = 0, spells = 0, short_spells = 0;
    // Stops at 300 spells, or after 18000 frames (five minutes of game time) so that a star that
    // never blinks cannot hang the test; the count after the loop then fails.
    for (int i = 0; i < 60 * 300 && spells < 300; ++i) {
        frames();
        ++spell_frames;
        const float now = star.get<Sprite>()->color.a;
        if (now == alpha) continue;
        // A wait resumes on the first frame at least its length after it began.
        const int expected = std::max(1, static_cast<int>(std::ceil(drawn / kFrame - 1e-3)));
        // Rounding may move a flip by one frame: a draw of 0.05 s is 3 frames, and 2 to 4 pass.
        // The small amount taken off before ceil keeps 3.0000001 from becoming 4.
        EXPECT_NEAR(spell_frames, expected, 1) << "spell " << spells << " drew " << drawn;
        // The slack of one frame would let a short spell last two, so these are held to exactly
        // one.
        if (drawn < kFrame) {
            ++short_spells;
            EXPECT_EQ(spell_frames, 1) << "drew " << drawn;
        }
        EXPECT_EQ(now, alpha == 0 ? 1 : 0);
        alpha = now;
        // By the time the flip is seen, the length of the spell that it opened is already drawn.
        drawn = blink.time;
        spell_frames = 0;
        ++spells;
    }
    EXPECT_EQ(spells, 300);
    EXPECT_GT(short_spells, 0) << "the run should include a spell shorter than a frame";
}

TEST_F(WorldFixture, ReadyFlashesEveryFifthOfASecondUntilItsObjectIsSwitchedOff) {
    GameObject& light = sprite("light", {0, 0, 0}, false);
    light.get<Sprite>()->color = {1, 1, 1, 0};
    light.add<game::ReadyEffect>();
    std::vector<int> changes;
    float alpha = 0;
    // Indices 0 to 60. With flips 12 frames apart, exactly five fit only if the first comes at
    // index 1 to 12; one at index 0 would make six.
    for (int i = 0; i < 61; ++i) {
        frames();
        const float now = light.get<Sprite>()->color.a;
        if (now != alpha) changes.push_back(i);
        alpha = now;
    }
    // 0.2 s is 12 frames: on, off, on, off, on.
    ASSERT_EQ(changes.size(), 5u);
    for (std::size_t k = 1; k < changes.size(); ++k)
        EXPECT_EQ(changes[k] - changes[k - 1], 12);
    EXPECT_EQ(alpha, 1);
    light.set_active(false);
    seconds(1);
    light.set_active(true);
    // A flashing that resumed here would flip five times in this second, whatever its phase, and
    // leave the light at 0. Alpha 1 therefore shows that it did not resume.
    seconds(1);
    EXPECT_EQ(light.get<Sprite>()->color.a, 1) << "the flashing ended with the switch-off";
}

// The wheel keeps the angle at which the finger took it: turning the finger by d about the
// centre turns the wheel by d, whatever the screen's size.
TEST_F(WorldFixture, TheWheelTurnsWithTheFingerFromWhereItWasTaken) {
    // The expected angle is start + drag - press, give or take full turns. Second row: 30 + 180 -
    // 90 = 120. Last row: -170 - 170 - 170 = -510, the same direction as -150.
    const struct {
        float start;       // wheel angle
        float press, drag; // finger angles about the centre
        Vec2 screen;
        float expect;
    } cases[] = {
        {0, 0, 90, {1200, 800}, 90},
        {30, 90, 180, {1200, 800}, 120},
        {0, 45, -45, {600, 400}, -90},
        {-170, 170, -170, {1024, 683}, -150}, // across the half-turn: atan2's jump
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        GameObject& wheel = sprite("wheel", {1, -1, 0});
        wheel.get<BoxCollider>()->box = Box{{0, 0}, {3, 3}};
        wheel.set_local_rotation({0, 0, c.start});
        auto& axix = wheel.add<game::RotateAxix>();
        engine.set_screen_size(c.screen);
        frames();
        // Gives the world point at an angle about the wheel's centre (1, -1), always one unit out,
        // so that only the angle changes between press and drag. The divisor is degrees per
        // radian.
        const auto at = [](float deg) {
            const float r = deg / 57.29578f;
            return Vec2{1 + std::cos(r), -1 + std::sin(r)};
        };
        engine.pointer_down(at(c.press));
        frames();
        // The press stores the finger's angle less the wheel's, and a drag takes that from the
        // finger's new angle. Second row: 90 - 30 = 60, then 180 - 60 = 120. The difference is not
        // wrapped: the last row stores 340.
        EXPECT_NEAR(axix.baseAngle, c.press - c.start, 1e-2);
        EXPECT_NEAR(wheel.local_rotation().z, c.start, 1e-3) << "a press alone turns nothing";
        engine.pointer_move(at(c.drag));
        frames();
        // Folds the difference into -180 to 180, so a wheel that reads -510 matches an expected
        // -150.
        const float got = std::remainder(wheel.local_rotation().z - c.expect, 360.0f);
        EXPECT_NEAR(got, 0, 1e-2) << wheel.local_rotation().z;
        engine.pointer_up();
        frames();
        // The next row's wheel has the same name and place, so this one must be gone before the
        // next press.
        engine.destroy(wheel);
        frames();
    }
    // The record is not cleared between rows, so this is one line for each of the four.
    EXPECT_EQ(rec.count("log 123"), 4);
}

// The scrolled offset belongs to the shared material and not to the sprite, so it outlives the
// component that moves it. These tests read it there, even after the object is gone.
class ScrollingTexture : public WorldFixture {
  protected:
    ScrollingTexture() {
        burst("collision");
        burst("partical1");
        sky = &sprite("Clouds", {0, 0, 0}, false);
        sky->get<Sprite>()->material = "clouds";
        // Set before a component starts, because the start saves this value. Neither coordinate is
        // 0, so a plain reset to zero would not pass for giving it back.
        engine.materials().shared("clouds").main_texture_offset = kFound;
    }
    Vec2 offset() { return engine.materials().shared("clouds").main_texture_offset; }
    static constexpr Vec2 kFound{0.3f, 0.2f}; // as the scene left the material
    GameObject* sky;
};

TEST_F(ScrollingTexture, TheOffsetFollowsTheClockAndBothBurstsStartInFront) {
    seconds(1); // the game has run a while before the component starts
    auto& scroll = sky->add<game::bgScrollling>();
    scroll.speed = 0.4f;
    frames();
    EXPECT_FLOAT_EQ(scroll.savedOffset.x, kFound.x);
    EXPECT_FLOAT_EQ(scroll.savedOffset.y, kFound.y);
    EXPECT_EQ(rec.only("burst"), (std::vector<std::string>{"burst collision", "burst partical1"}));
    EXPECT_EQ(engine.find("collision").get<ParticleSystem>()->order, 50);
    EXPECT_EQ(engine.find("partical1").get<ParticleSystem>()->order, 50);
    // The expected x is the fraction of clock time times speed, counted from the start of the game
    // and not of the component: at t = 3, 3 * 0.4 = 1.2 gives 0.2.
    for (int i = 0; i < 200; ++i) {
        frames();
        // The update ran in the frame that just ended, at its time.
        const double t = engine.time() - kFrame;
        const float want = static_cast<float>(t * 0.4 - std::floor(t * 0.4));
        ASSERT_NEAR(std::remainder(offset().x - want, 1.0f), 0, 1e-4) << t; // 0.99999 is 0
        ASSERT_GE(offset().x, 0);
        ASSERT_LT(offset().x, 1);
        // While scrolling, y is 0 and not the 0.2 found in the material; only disabling brings
        // that back.
        ASSERT_EQ(offset().y, 0);
    }
    const auto logs = rec.only("log X1 :");
    // The frame in which the component started also updates it, so there is one line more than the
    // 200 of the loop.
    EXPECT_EQ(logs.size(), 201u) << "one line a frame";
}

TEST_F(ScrollingTexture, EveryWayOfDisablingGivesTheMaterialBackAsItWas) {
    const struct {
        const char* how;
        void (*disable)(Engine&, GameObject&, game::bgScrollling&);
    } cases[] = {
        {"removed", [](Engine&, GameObject& o, game::bgScrollling& c) { o.remove(c); }},
        {"switched off", [](Engine&, GameObject& o, game::bgScrollling&) { o.set_active(false); }},
        {"destroyed", [](Engine& e, GameObject& o, game::bgScrollling&) { e.destroy(o); }},
        {"its parent switched off",
         [](Engine&, GameObject& o, game::bgScrollling&) { o.parent()->set_active(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject& holder = engine.world().create("Background");
        GameObject& o = sprite("Sky", {0, 0, 0}, false, 0, &holder);
        o.get<Sprite>()->material = "clouds";
        auto& scroll = o.add<game::bgScrollling>();
        scroll.speed = 0.25f;
        seconds(0.5);
        // Makes sure that the scroll has moved the offset; otherwise the checks after the
        // disabling would pass without anything having been restored.
        ASSERT_NE(offset().x, kFound.x);
        c.disable(engine, o, scroll);
        frames();
        // The rows share one material, so this is also the value that the next row's component
        // finds and saves.
        EXPECT_FLOAT_EQ(offset().x, kFound.x);
        EXPECT_FLOAT_EQ(offset().y, kFound.y);
        frames(10);
        EXPECT_FLOAT_EQ(offset().x, kFound.x) << "and it stays so";
        engine.destroy(holder);
        frames();
    }
}

// Speed times direction, axis by axis, is the step per second, turned by the object's own angle.
// Second row: (-3, 0) turned by 90 degrees is (0, -3), so two seconds give (0, -6).
TEST_F(WorldFixture, ScrollScriptGlidesInItsOwnAxes) {
    const struct {
        const char* what;
        float angle;
        Vec2 speed, direction;
        Vec2 after_2s;
    } cases[] = {
        {"defaults: 3 a second to the left", 0, {3, 0}, {-1, 0}, {-6, 0}},
        {"turned a quarter: the left is down", 90, {3, 0}, {-1, 0}, {0, -6}},
        {"slow cloud up and right", 0, {0.5f, 0.25f}, {1, 1}, {1, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = sprite(c.what, {2, 1, 0.5f});
        o.set_local_rotation({0, 0, c.angle});
        o.set_local_scale({2, 2, 1}); // scale does not stretch the step
        auto& s = o.add<game::ScrollScript>();
        EXPECT_FLOAT_EQ(s.speed.x, 3);
        EXPECT_FLOAT_EQ(s.direction.x, -1);
        s.speed = c.speed;
        s.direction = c.direction;
        frames(); // starts, and takes its first step
        // Measured after the first step, so the 120 frames that follow are exactly two seconds of
        // movement.
        const Vec3 from = o.position();
        frames(120);
        EXPECT_NEAR(o.position().x, from.x + c.after_2s.x, 1e-3);
        EXPECT_NEAR(o.position().y, from.y + c.after_2s.y, 1e-3);
        EXPECT_FLOAT_EQ(o.position().z, 0.5f);
        engine.destroy(o);
        frames();
    }
}

TEST_F(WorldFixture, TheBackgroundScrollerSlidesLeftAndWrapsEveryTile) {
    GameObject& hills = sprite("hills", {1, 2, 3});
    auto& s = hills.add<game::Done_BGScroller>();
    s.scrollSpeed = 2;
    s.tileSizeZ = 4;
    GameObject& still = sprite("still", {1, 2, 3});
    still.add<game::Done_BGScroller>().scrollSpeed = 2; // no tile length: it stays
    frames();
    EXPECT_FLOAT_EQ(s.startPosition.x, 1);
    for (int i = 0; i < 300; ++i) {
        frames();
        const double t = engine.time() - kFrame;
        // The shift comes from the clock and not from adding up steps: at t = 2.5 it is 5 mod 4 =
        // 1, so x is 1 - 1 = 0. It wraps every 2 s, twice in this loop.
        const double shift = std::fmod(t * 2, 4.0);
        // Next to a wrap, rounding can put the two values a whole tile apart; the remainder by 4
        // counts that as equal, and the bounds below keep x within one tile of the start.
        ASSERT_NEAR(std::remainder(hills.position().x - (1 - shift), 4.0), 0, 1e-3) << t;
        ASSERT_LE(hills.position().x, 1);
        ASSERT_GT(hills.position().x, 1 - 4);
        ASSERT_FLOAT_EQ(hills.position().y, 2);
        ASSERT_FLOAT_EQ(hills.position().z, 3);
        ASSERT_FLOAT_EQ(still.position().x, 1);
    }
}

// The load waits at y = 5, clear of the cracks placed at y = -2, and carries the script that
// reports what its trigger area touches.
class Cracks : public WorldFixture {
  protected:
    Cracks() {
        GameObject& hitter = sprite("Load", {0, 5, 0});
        hitter.get<BoxCollider>()->trigger = true;
        hitter.add<game::CollisionScript>();
        load = &hitter;
        for (int i = 1; i <= 20; ++i)
            burst("crackParticle" + std::to_string(i));
    }
    // Moves the load onto the object and lets the trigger report.
    void hit(GameObject& other) {
        // The position is read before the first frame, since that frame can destroy the other
        // object. The second frame parks the load again, so that it does not touch whatever the
        // test places next.
        load->set_local_position(other.position());
        frames();
        load->set_local_position({0, 5, 0});
        frames();
    }
    GameObject* load;
};

TEST_F(Cracks, EachCrackBurstsIntoItsOwnParticlesAndGoes) {
    // The twenty particle objects are each used by exactly one row. The last row has a name
    // without bursts: it gets just the two trigger lines, yet it is destroyed like the cracks.
    const struct {
        const char* crack;
        std::vector<std::string> lines; // logs and bursts, in order
    } cases[] = {
        {"crack1",
         {"log Trigger Load", "log Trigger crack1", "log crack1*******", "burst crackParticle1",
          "burst crackParticle2"}},
        {"crack2",
         {"log Trigger Load", "log Trigger crack2", "burst crackParticle3", "log crack2",
          "burst crackParticle4", "burst crackParticle5"}},
        {"crack3", {"log Trigger Load", "log Trigger crack3", "burst crackParticle6"}},
        {"crack4",
         {"log Trigger Load", "log Trigger crack4", "burst crackParticle7",
          "burst crackParticle8"}},
        {"crack5", {"log Trigger Load", "log Trigger crack5", "burst crackParticle9"}},
        {"crack6",
         {"log Trigger Load", "log Trigger crack6", "burst crackParticle10",
          "burst crackParticle11", "burst crackParticle12"}},
        {"crack7",
         {"log Trigger Load", "log Trigger crack7", "burst crackParticle13",
          "burst crackParticle14"}},
        {"crack8", {"log Trigger Load", "log Trigger crack8", "burst crackParticle15"}},
        {"crack9", {"log Trigger Load", "log Trigger crack9", "burst crackParticle16"}},
        {"crack10",
         {"log Trigger Load", "log Trigger crack10", "burst crackParticle17",
          "burst crackParticle18"}},
        {"crack11",
         {"log Trigger Load", "log Trigger crack11", "burst crackParticle19",
          "burst crackParticle20"}},
        {"pebble", {"log Trigger Load", "log Trigger pebble"}},
    };
    float x = -4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crack);
        GameObject& crack = sprite(c.crack, {x, -2, 0});
        x += 0.7f;
        // Cleared just before the hit, because the whole record is compared, order included.
        rec.events.clear();
        hit(crack);
        EXPECT_EQ(rec.events, c.lines);
        EXPECT_EQ(engine.try_find(c.crack), nullptr) << "destroyed at the end of its frame";
        frames(120); // the bursts run out
    }
}

TEST_F(Cracks, ABurstStillPlayingIsNotRestartedAndTheHitterGoesOnAtOnce) {
    // Started by hand, so it is recorded first. A restart by the crack would add a third line to
    // the list checked below.
    engine.find("crackParticle2").get<ParticleSystem>()->play();
    GameObject& crack = sprite("crack1", {-3, -2, 0});
    load->set_local_position(crack.position());
    frames();
    // Destroyed objects are freed at the end of the frame: look them up by name, not by the
    // reference, which no longer points at anything.
    EXPECT_EQ(engine.try_find("crack1"), nullptr);
    EXPECT_EQ(rec.only("burst"),
              (std::vector<std::string>{"burst crackParticle2", "burst crackParticle1"}));
    // Two cracks in the area at once: both go in the same frame.
    sprite("crack3", {2, -2, 0});
    sprite("crack5", {2.2f, -2, 0});
    // Halfway between the two cracks, 0.1 from each, so the area covers both in one frame.
    load->set_local_position({2.1f, -2, 0});
    frames();
    EXPECT_EQ(engine.try_find("crack3"), nullptr);
    EXPECT_EQ(engine.try_find("crack5"), nullptr);
    EXPECT_EQ(rec.count("burst crackParticle6"), 1);
    EXPECT_EQ(rec.count("burst crackParticle9"), 1);
}

} // namespace
} // namespace lm::testing
