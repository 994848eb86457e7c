// Scene7's rules on a small world built in code: the roof test's strict bounds, the set made
// once, the steering table (clicks, axes, limits) and releases that only click.
#include "engine/input/buttons.h"
#include "stages/stage7/scene7.h"
#include "tests/support/world_fixture.h"

#include <cmath>

namespace lm::testing {
namespace {

struct Arrow {
    const char* name;
    Vec2 at; // where the button stands in this world
    bool clicks_on_press;
    bool horizontal;
    float limit;
};
constexpr Arrow kArrows[] = {
    {"Left", {-3, -1}, true, true, -2.81f},
    {"Right", {-1, -1}, false, true, 1.69f},
    {"Up", {-2, 0}, true, false, -0.55f},
    {"Down", {-2, -2}, false, false, -1.12f},
};
constexpr const char* kPress[] = {"clickDown1", "clickDown2", "clickDown3", "clickDown4"};
constexpr const char* kRelease[] = {"clickUp1", "clickUp2", "clickUp3", "clickUp4"};

class Scene7Rules : public WorldFixture {
  protected:
    // The crane at the origin; the hook hangs from a rail that is offset inside the jib frame
    // "C2" (so joining C2 changes its local position), at `hook` in the rail's coordinates; the
    // carried roof sits at the world origin... plus `roof_offset`; the roof's place at `place`.
    void build(Vec2 place, Vec3 hook = {-0.5f, -0.75f, 0}) {
        for (const char* c : {"click", "tsk", "End"})
            cue(c);
        burst("str2");
        GameObject& crane = engine.world().create("C");
        GameObject& jib = engine.world().create("C2", &crane);
        GameObject& rail = engine.world().create("C rail", &jib);
        rail.set_local_position({1, 0.5f, 0});
        GameObject& h = engine.world().create("C3", &rail);
        h.set_local_position(hook);
        sprite("roof", {0, 0, 0}, false, 26, &h);
        sprite("Roof2", {place.x, place.y, 0}, false, 20).get<Sprite>()->color = kHidden;
        button("btn", {6.9f, -1.155f}, "clickDown", "");
        for (std::size_t i = 0; i < std::size(kArrows); ++i)
            button(kArrows[i].name, kArrows[i].at, kPress[i], kRelease[i]);
        button("Next", {7.2f, 2.316f}, "clickDownNext", "");
        engine.world().create("Scene7").add<game::Scene7>();
    }
    void button(const char* name, Vec2 at, const char* press, const char* release) {
        GameObject& o = sprite(name, {at.x, at.y, 0}, true, 40);
        auto& b = o.add<TouchButton>();
        b.target = "Scene7";
        b.press_step = press;
        b.release_step = release;
        b.enabled = false;
    }
    GameObject& hook() { return engine.find("C3"); }
    float axis(const Arrow& a) {
        const Vec3 p = hook().local_position();
        return a.horizontal ? p.x : p.y;
    }
    bool shown(const char* name) { return engine.find(name).get<Sprite>()->color.a == 1; }
};

TEST_F(Scene7Rules, TheRoofIsSetOnlyWhenStrictlyCloserThanHalfAUnitOnBothAxes) {
    // The carried roof is at the world origin; its place is put at each offset.
    const struct {
        Vec2 place;
        bool set;
    } cases[] = {
        {{0.5f, 0}, false},      {{-0.5f, 0}, false},   {{0, 0.5f}, false},
        {{0, -0.5f}, false},     {{0.5f, 0.5f}, false}, {{0.49f, 0}, true},
        {{-0.25f, 0.49f}, true}, {{0, 0}, true},        {{0.25f, -3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.place.x << ", " << c.place.y);
        engine.world().clear_scene();
        rec.events.clear();
        // The rail is at (1, 0.5): a hook at (-1, -0.5) in it holds the roof at the origin.
        build(c.place, {-1, -0.5f, 0});
        frames(3);
        EXPECT_EQ(shown("Roof2"), c.set);
        EXPECT_EQ(shown("roof"), !c.set);
        EXPECT_EQ(rec.count("play tsk"), c.set ? 1 : 0);
    }
}

TEST_F(Scene7Rules, TheSetHappensOnTheFirstFrameOnceAndKeepsTheHookWhereItIs) {
    build({0.25f, 0.25f}, {-1, -0.5f, 0});
    const Vec3 before = hook().position();
    frames(1);
    EXPECT_TRUE(shown("Roof2"));
    EXPECT_FALSE(shown("roof"));
    EXPECT_EQ(hook().parent(), engine.try_find("C2"));
    EXPECT_NEAR(hook().position().x, before.x, 1e-6);
    EXPECT_NEAR(hook().position().y, before.y, 1e-6);
    EXPECT_NEAR(hook().local_position().x, 0, 1e-6) << "C2's coordinates, not the rail's";
    EXPECT_EQ(rec.only("play "), (std::vector<std::string>{"play End", "play tsk"}));
    EXPECT_EQ(rec.only("burst "), (std::vector<std::string>{"burst str2"}));
    // The order: fanfare, stars, snap.
    std::vector<std::string> effects;
    for (const auto& e : rec.events)
        if (e == "play End" || e == "burst str2" || e == "play tsk") effects.push_back(e);
    EXPECT_EQ(effects, (std::vector<std::string>{"play End", "burst str2", "play tsk"}));
    // Still in range afterwards, but the test has run its course.
    seconds(2.5);
    EXPECT_EQ(rec.count("play tsk"), 1);
    EXPECT_EQ(rec.count("play End"), 1);
    const Vec3 crane = engine.find("C").position();
    EXPECT_NEAR(crane.x, 10.09, 1e-5);
    EXPECT_NEAR(crane.y, 0.69, 1e-5);
    seconds(1.1);
    const Vec3 next = engine.find("Next").position();
    EXPECT_NEAR(next.x, 3.81, 1e-4);
    EXPECT_NEAR(next.y, 2.316, 1e-4);
    for (const Arrow& a : kArrows)
        EXPECT_TRUE(engine.find(a.name).get<TouchButton>()->enabled) << a.name;
}

TEST_F(Scene7Rules, AReleaseWithNoMovingHookOnlyClicks) {
    build({4, 4});
    frames(2);
    const Vec3 at = hook().local_position();
    GameObject& scene = engine.find("Scene7");
    for (const char* step : kRelease) {
        SCOPED_TRACE(step);
        rec.events.clear();
        engine.call_step(scene, step);
        frames(5);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"play click"}));
        EXPECT_FALSE(engine.tweens().running(hook(), TweenKind::Move));
        EXPECT_EQ(hook().local_position(), at);
    }
}

TEST_F(Scene7Rules, HoldingAButtonMovesTheHookTowardsItsLimitAndLettingGoStopsItThere) {
    build({4, 4}, {-0.5f, -0.8f, 0}); // between every pair of limits
    frames(2);
    for (std::size_t i = 0; i < std::size(kArrows); ++i) {
        const Arrow& a = kArrows[i];
        SCOPED_TRACE(a.name);
        const float from = axis(a);
        const float other = a.horizontal ? hook().local_position().y : hook().local_position().x;
        rec.events.clear();
        engine.pointer_down(a.at);
        frames(1);
        EXPECT_EQ(rec.count("play click"), a.clicks_on_press ? 1 : 0);
        frames(17);
        engine.pointer_up();
        frames(1);
        EXPECT_EQ(rec.count("play click"), a.clicks_on_press ? 2 : 1) << "every release clicks";
        const float stopped = axis(a);
        EXPECT_GT(std::abs(stopped - from), 0.05f);
        EXPECT_LT(std::abs(stopped - a.limit), std::abs(from - a.limit)) << "towards the limit";
        EXPECT_EQ(a.horizontal ? hook().local_position().y : hook().local_position().x, other);
        frames(30);
        EXPECT_EQ(axis(a), stopped) << "stopped where it was let go";
        // Held on: it reaches its limit and goes no further.
        engine.pointer_down(a.at);
        for (int f = 0; f < 150; ++f) {
            frames(1);
            const float v = axis(a);
            ASSERT_TRUE(a.limit < from ? v >= a.limit : v <= a.limit) << "passed at frame " << f;
        }
        EXPECT_EQ(axis(a), a.limit);
        engine.pointer_up();
        frames(1);
        // Back to the middle for the next button.
        hook().set_local_position({-0.5f, -0.8f, 0});
    }
}

} // namespace
} // namespace lm::testing
