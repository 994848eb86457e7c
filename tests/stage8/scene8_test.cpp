// Scene8's crane rules on a small world built in code: the roof test's strict bounds from the
// first frame, the steering table (every press clicks, 3 s vertical moves, the hook moved in the
// coordinates of "Scene8" after a press on Left, Right or Up but not Down), and the set that
// switches the arrow buttons off and leaves the hook where it was.
#include "engine/input/buttons.h"
#include "stages/stage8/scene8.h"
#include "tests/support/world_fixture.h"

#include <cmath>

namespace lm::testing {
namespace {

struct Arrow {
    const char* name;
    Vec2 at;
    bool to_scene;
    bool horizontal;
    float limit;
};
constexpr Arrow kArrows[] = {
    {"Left", {-3, -1}, true, true, 0.31f},
    {"Right", {-1, -1}, true, true, 4.26f},
    {"Up", {-2, 0}, true, false, 2.36f},
    {"Down", {-2, -2}, false, false, 0.6f},
};
constexpr const char* kPress[] = {"clickDown1", "clickDown2", "clickDown3", "clickdown4"};
constexpr const char* kRelease[] = {"clickUp1", "clickUp2", "clickUp3", "clickUp4"};

class Scene8Rules : public WorldFixture {
  protected:
    // "Scene8" at (0.5, 0.25); the crane at (4, 1) with its hook frame "Crane2" at (-3, -1) in
    // it (world (1, 0)), so the frame's coordinates differ from Scene8's. The hook hangs at
    // `hook` in the frame, the carried roof "Roof2" right on it; the roof's place at `place`.
    void build(Vec2 place, Vec3 hook = {2, 1.5f, 0}) {
        for (const char* c : {"click", "tsk", "End"})
            cue(c);
        for (const char* b : {"ts", "ts2", "ts3", "strtsk", "str2"})
            burst(b);
        sprite("Arrow", {0, 0, 0}, false, 80).get<Sprite>()->color = kHidden;
        for (const char* w : {"upperW1", "upperW2", "backWall"})
            sprite(w, {-9, 5, 0}, true, 10);
        GameObject& crane = engine.world().create("Crane");
        crane.set_local_position({4, 1, 0});
        GameObject& frame = engine.world().create("Crane2", &crane);
        frame.set_local_position({-3, -1, 0});
        GameObject& h = engine.world().create("Crane3", &frame);
        h.set_local_position(hook);
        sprite("Roof2", {0, 0, 0}, false, 26, &h);
        sprite("Roof", {place.x, place.y, 0}, false, 20).get<Sprite>()->color = kHidden;
        button("btn", {6.9f, -0.8655f}, "clickDown", "");
        for (std::size_t i = 0; i < std::size(kArrows); ++i)
            button(kArrows[i].name, kArrows[i].at, kPress[i], kRelease[i]);
        button("Next", {7.2f, 2.1337f}, "clickDownNext", "");
        GameObject& scene = engine.world().create("Scene8");
        scene.set_local_position({0.5f, 0.25f, 0});
        scene.add<game::Scene8>();
    }
    void button(const char* name, Vec2 at, const char* press, const char* release) {
        GameObject& o = sprite(name, {at.x, at.y, 0}, true, 40);
        auto& b = o.add<TouchButton>();
        b.target = "Scene8";
        b.press_step = press;
        b.release_step = release;
        b.enabled = false;
        if (std::string_view(name) == "Left") b.key = "left";
    }
    GameObject& hook() { return engine.find("Crane3"); }
    float axis(const Arrow& a) {
        const Vec3 p = hook().local_position();
        return a.horizontal ? p.x : p.y;
    }
    bool shown(const char* name) { return engine.find(name).get<Sprite>()->color.a == 1; }
    void hold(const Arrow& a, int n) {
        engine.pointer_down(a.at);
        frames(n);
        engine.pointer_up();
        frames(1);
    }
};

TEST_F(Scene8Rules, TheRoofIsSetFromTheFirstFrameOnlyWhenStrictlyCloserThanHalfAUnit) {
    // With the hook at (2, 1.5) in its frame the carried roof is at world (3, 1.5); the place is
    // put at each offset from it.
    const struct {
        Vec2 offset;
        bool set;
    } cases[] = {
        {{0.5f, 0}, false}, {{-0.5f, 0}, false}, {{0, 0.5f}, false},      {{0, -0.5f}, false},
        {{0.25f, 0}, true}, {{0, -0.25f}, true}, {{-0.49f, 0.49f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << ", " << c.offset.y);
        engine.world().clear_scene();
        rec.events.clear();
        build({3 + c.offset.x, 1.5f + c.offset.y});
        ASSERT_EQ(engine.find("Roof2").position(), (Vec3{3, 1.5f, 0}));
        frames(1); // the walls have not even arrived
        EXPECT_EQ(shown("Roof"), c.set);
        EXPECT_EQ(shown("Roof2"), !c.set);
        EXPECT_EQ(rec.count("play tsk"), c.set ? 1 : 0);
        EXPECT_EQ(engine.find("Left").get<TouchButton>()->enabled, !c.set);
    }
}

TEST_F(Scene8Rules, EveryPressClicksAndTheVerticalMovesTakeThreeSeconds) {
    build({-9, -9});
    frames(2);
    for (const Arrow& a : kArrows) {
        SCOPED_TRACE(a.name);
        hook().set_parent(&engine.find("Crane2"));
        hook().set_local_position({2, 1.5f, 0});
        const float from = axis(a);
        rec.events.clear();
        engine.pointer_down(a.at);
        frames(1);
        EXPECT_EQ(rec.count("play click"), 1);
        frames(29); // half a second
        engine.pointer_up();
        frames(1);
        EXPECT_EQ(rec.count("play click"), 2);
        const char* parent = a.to_scene ? "Scene8" : "Crane2";
        EXPECT_EQ(hook().parent(), &engine.find(parent));
        // The part of the way covered in half a second: a half in 1 s moves, a sixth in 3 s.
        const float start = a.to_scene ? from + (a.horizontal ? 0.5f : -0.25f) : from; // in Scene8
        const float part = (start - axis(a)) / (start - a.limit);
        EXPECT_NEAR(part, a.horizontal ? 0.5f : 1.0f / 6, 0.02f);
        const Vec3 stopped = hook().local_position();
        frames(30);
        EXPECT_EQ(hook().local_position(), stopped);
    }
}

TEST_F(Scene8Rules, DownFirstMovesInTheHooksOwnFrameAndLeftThenTakesItUnderScene8) {
    build({-9, -9});
    frames(2);
    const Arrow& down = kArrows[3];
    const Arrow& left = kArrows[0];
    hold(down, 200);
    EXPECT_EQ(hook().parent(), &engine.find("Crane2"));
    EXPECT_EQ(hook().local_position().y, 0.6f) << "the limit in the frame's coordinates";
    EXPECT_NEAR(hook().position().y, 0.6f + 0, 1e-6);
    const Vec3 world = hook().position();
    hold(left, 1);
    EXPECT_EQ(hook().parent(), &engine.find("Scene8"));
    EXPECT_NEAR(hook().position().y, world.y, 1e-6) << "joined keeping its world position";
    hold(left, 70);
    EXPECT_EQ(hook().local_position().x, 0.31f);
    EXPECT_NEAR(hook().position().x, 0.81f, 1e-6);
    hold(down, 200);
    EXPECT_EQ(hook().local_position().y, 0.6f);
    EXPECT_NEAR(hook().position().y, 0.85f, 1e-6) << "now in Scene8's coordinates";
}

TEST_F(Scene8Rules, OnceTheRoofIsSetTheArrowButtonsNoLongerReactAndTheHookStaysPut) {
    // Holding "Left" brings the roof over its place: x from 3 towards 0.81 (the limit in
    // Scene8's coordinates); the place is at x 2.
    build({2, 1.5f});
    frames(2);
    engine.pointer_down(kArrows[0].at);
    frames(1);
    int f = 0;
    while (!shown("Roof") && f++ < 120)
        frames(1);
    ASSERT_TRUE(shown("Roof")) << "set while the button is held";
    EXPECT_EQ(hook().parent(), &engine.find("Crane"));
    const Vec3 held = hook().local_position();
    frames(20);
    EXPECT_EQ(hook().local_position(), held) << "no move left running in the crane's frame";
    rec.events.clear();
    engine.pointer_up();
    frames(1);
    for (const Arrow& a : kArrows)
        hold(a, 20);
    engine.key_down("left");
    frames(10);
    engine.key_up("left");
    frames(1);
    EXPECT_TRUE(rec.events.empty()) << rec.events.front();
    EXPECT_EQ(hook().local_position(), held);
    seconds(2);
    EXPECT_EQ(rec.count("play End"), 1) << "the crane has left";
    EXPECT_EQ(rec.count("burst str2"), 1);
}

} // namespace
} // namespace lm::testing
