// The press / drag / release frame, on stage 4's own rules and on a small rule table that
// shows the rule loop going on after a drop.
#include "core/drag_frame.h"
#include "core/effects.h"
#include "engine/input/buttons.h"
#include "stages/stage4/scene4.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

using game::GameManager;

class WallsFixture : public WorldFixture {
  protected:
    void SetUp() override {
        GameObject& arrow = sprite("Arrow", {0.14f, 2.24f, 0}, false, 80);
        arrow.get<Sprite>()->color = kHidden;
        for (const char* c : {"click", "tsk", "End"})
            cue(c);
        for (const char* b : {"ts", "ts2", "ts3", "ts4", "ts5", "ts6"})
            burst(b);
        GameObject& walls = engine.world().create("Walls");
        float x = -8;
        for (const char* p : {"wall", "LeftW", "RightW", "BW1", "L1", "L2"}) {
            sprite(p, {x, 5, 0}, true, 10, &walls);
            x += 0.5f;
        }
        GameObject& next = sprite("Next", {7.2f, 2.2f, 0}, true, 70);
        auto& touch = next.add<TouchButton>();
        touch.target = "Scene4";
        touch.press_step = "clickDown1";
        engine.world().create("Scene4").add<game::Scene4>();
        seconds(1.2); // "wall" has flown in and carries its drag component
        ASSERT_NE(obj("wall").get<game::Scene4Drag>(), nullptr);
    }
    static void expect_at(const GameObject& o, Vec3 p) {
        EXPECT_FLOAT_EQ(o.position().x, p.x) << o.name();
        EXPECT_FLOAT_EQ(o.position().y, p.y) << o.name();
        EXPECT_FLOAT_EQ(o.position().z, p.z) << o.name();
    }
};

TEST_F(WallsFixture, ReleasedExactlyOnTheZoneEdgeJumpsBackAndKeepsOrder60) {
    press(0.1223f, 0.8f);    // on the piece's pivot: the grab offset is zero
    drag_to(0.1223f, 0.12f); // y equals the zone's maxY: strict bounds, not inside
    EXPECT_NE(obj("wall").get<game::Scene4Drag>(), nullptr);
    EXPECT_FLOAT_EQ(obj("wall").position().y, 0.12f);
    release();
    expect_at(obj("wall"), {0.1223f, 0.8f, 0});
    expect_at(obj("Arrow"), {0.14f, 2.24f, 0});
    EXPECT_EQ(obj("Arrow").get<Sprite>()->color, kWhite);
    EXPECT_EQ(obj("wall").get<Sprite>()->order, 60);
    EXPECT_NE(obj("wall").get<game::Scene4Drag>(), nullptr) << "still draggable";
}

TEST_F(WallsFixture, QuickTapShowsTheZoneThenThePartAndClicks) {
    press(0.1223f, 0.8f);
    expect_at(obj("Arrow"), {-0.0816f, -1.174f, 0});
    EXPECT_EQ(rec.count("play click"), 1);
    EXPECT_EQ(rec.count("log yeshh"), 1);
    release();
    expect_at(obj("Arrow"), {0.14f, 2.24f, 0});
    expect_at(obj("wall"), {0.1223f, 0.8f, 0});
}

TEST_F(WallsFixture, DragThroughTheZoneDropsAtTheFirstFrameInsideAndStaysPut) {
    press(0.5f, 1.0f); // off the pivot: the part keeps its grab offset
    drag_to(0.5f, 0.5f);
    EXPECT_NEAR(obj("wall").position().x, 0.1223f, 1e-5);
    EXPECT_NEAR(obj("wall").position().y, 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(obj("wall").position().z, -2) << "dragging depth";
    rec.events.clear();
    drag_to(0.5f, 0.2f); // the part's pivot is at y 0.0: inside the wall's zone
    expect_at(obj("wall"), {0.01319f, -1.171f, 0});
    EXPECT_EQ(obj("wall").get<Sprite>()->order, 7);
    EXPECT_EQ(rec.only("burst").front(), "burst ts");
    EXPECT_EQ(rec.only("play"), std::vector<std::string>{"play tsk"});
    EXPECT_EQ(obj("Arrow").get<Sprite>()->color, kHidden);
    // End of that frame: the drag component and the collider are gone.
    EXPECT_EQ(obj("wall").get<game::Scene4Drag>(), nullptr);
    EXPECT_EQ(obj("wall").get<BoxCollider>(), nullptr);
    for (const auto& c : obj("wall").components())
        EXPECT_NE(c->type_name(), "Scene4Drag");
    // The next piece is on its way (nextWall ran), and the finger no longer moves "wall".
    EXPECT_TRUE(engine.tweens().running(obj("LeftW"), TweenKind::Move));
    drag_to(3, 3);
    release();
    expect_at(obj("wall"), {0.01319f, -1.171f, 0});
}

// A quick hand moves and lifts within one frame (a mouse flick, a finger lifted while still
// sliding): the part is judged where the finger was lifted, not where the last frame left it.
TEST_F(WallsFixture, AFingerLiftedInTheFrameItMovesIsJudgedWhereItWasLifted) {
    struct Case {
        const char* what;
        Vec2 lifted_at;
        bool dropped;
    };
    const Case cases[] = {
        {"lifted on the zone's edge", {0.1223f, 0.12f}, false},
        {"lifted outside the zone", {2.0f, 2.0f}, false},
        {"lifted inside the zone", {0.1223f, 0.0f}, true}, // last: the part is placed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(0.1223f, 0.8f);
        drag_to(0.1223f, 1.5f); // held above the zone for a frame
        rec.events.clear();
        engine.pointer_move(c.lifted_at);
        release(); // the move and the lift in the same frame
        if (c.dropped) {
            expect_at(obj("wall"), {0.01319f, -1.171f, 0});
            EXPECT_EQ(rec.count("play tsk"), 1);
            EXPECT_EQ(obj("wall").get<game::Scene4Drag>(), nullptr);
            EXPECT_EQ(obj("Arrow").get<Sprite>()->color, kHidden) << "no release frame after it";
        } else {
            expect_at(obj("wall"), {0.1223f, 0.8f, 0});
            EXPECT_EQ(rec.count("play tsk"), 0);
            EXPECT_NE(obj("wall").get<game::Scene4Drag>(), nullptr);
            expect_at(obj("Arrow"), {0.14f, 2.24f, 0});
        }
    }
}

TEST_F(WallsFixture, AllSixPiecesThenNextAsksForStage5) {
    struct Drop {
        const char* part;
        Vec2 inside;
        Vec3 slot;
        const char* sparkle;
    };
    const Drop drops[] = {
        {"wall", {0, -1}, {0.01319f, -1.171f, 0}, "ts"},
        {"LeftW", {-4.3f, -0.5f}, {-4.26f, -0.5f, 0}, "ts2"},
        {"RightW", {3.8f, 0}, {4.02f, -0.34f, 0}, "ts3"},
        {"BW1", {0, 0}, {-0.3f, 0.315f, 0}, "ts4"},
        {"L1", {-4.5f, -1}, {-4.52f, -1.18202f, 0}, "ts5"},
        {"L2", {4.4f, -1}, {4.52f, -1.2f, 0}, "ts6"},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.part);
        ASSERT_NE(obj(d.part).get<game::Scene4Drag>(), nullptr);
        rec.events.clear();
        press(0.1223f, 0.8f);
        drag_to(d.inside.x, d.inside.y);
        release();
        expect_at(obj(d.part), d.slot);
        EXPECT_TRUE(rec.saw(std::string("burst ") + d.sparkle));
        seconds(2.1); // 1 s delay and 1 s flight of the next piece
    }
    EXPECT_TRUE(rec.saw("play End"));
    EXPECT_EQ(obj("Arrow").get<Sprite>()->color, kHidden) << "hidden after the last drop";
    expect_at(obj("Next"), {4.01f, 2.2f, 0});
    EXPECT_NE(obj("Next").get<game::ButtonEffect>(), nullptr);
    rec.events.clear();
    press(4.01f, 2.2f);
    EXPECT_EQ(rec.events.front(), "play click");
    EXPECT_EQ(engine.pending_scene(), std::optional<int>(5));
}

// A stage whose first rule's step raises the flag of a second rule whose zone holds the first
// rule's slot: both drop in one drag event, and each flag clears only after its step.
class Chain final : public game::ScriptBehaviour<Chain> {
  public:
    static constexpr std::string_view kType = "Chain";
    static std::span<const Step> steps() {
        static constexpr Step table[] = {{"first", &Chain::first}, {"second", &Chain::second}};
        return table;
    }
    std::vector<std::string> calls;
    void first() {
        calls.push_back(GameManager::Instance().R1 ? "first (R1 still up)" : "first");
        GameManager::Instance().R2 = true;
    }
    void second() { calls.push_back("second"); }
};

class ChainDrag final : public game::DragComponent<ChainDrag> {
  public:
    static constexpr std::string_view kType = "ChainDrag";
    static constexpr game::DragSettings kSettings{.controller = "Chain"};
    static constexpr std::array<game::PlacementRule, 2> kRules{{
        {.part = "p",
         .flag = &GameManager::R1,
         .arrow_on_press = Vec2{0, 2},
         .zone = {-1, -1, 1, 1},
         .slot = {3, 0, 0},
         .order = 5,
         .effects = {game::fx("tsk")},
         .step = "first",
         .supply = {-3, 0, 0},
         .arrow_on_release = Vec2{-3, 2}},
        {.part = "p",
         .flag = &GameManager::R2,
         .arrow_on_press = Vec2{0, 2},
         .zone = {2, -1, 4, 1},
         .slot = {3, 2, 0},
         .order = 6,
         .step = "second",
         .supply = {3, 0, 0},
         .arrow_on_release = Vec2{3, 2}},
    }};
};

class ChainFixture : public WorldFixture {
  protected:
    void SetUp() override {
        sprite("Arrow", {0, 0, 0}, false);
        cue("click");
        cue("tsk");
        chain = &engine.world().create("Chain").add<Chain>();
        p = &sprite("p", {-3, 0, 0});
        p->add<ChainDrag>();
    }
    Chain* chain = nullptr;
    GameObject* p = nullptr;
};

TEST_F(ChainFixture, RuleLoopGoesOnAfterADropWithTheNewPositionAndFlags) {
    GameManager::Instance().R1 = true;
    frames();
    engine.pointer_down({-3, 0});
    frames();
    engine.pointer_move({0, 0});
    frames();
    EXPECT_EQ(chain->calls, (std::vector<std::string>{"first (R1 still up)", "second"}));
    EXPECT_FALSE(GameManager::Instance().R1);
    EXPECT_FALSE(GameManager::Instance().R2);
    EXPECT_FLOAT_EQ(p->position().y, 2);
    EXPECT_EQ(p->get<Sprite>()->order, 6);
}

TEST_F(ChainFixture, RowsWithAFalseFlagNeitherPressNorDrop) {
    frames();
    engine.pointer_down({-3, 0});
    frames();
    EXPECT_FALSE(rec.saw("play click"));
    engine.pointer_move({0, 0});
    frames();
    EXPECT_TRUE(chain->calls.empty());
    EXPECT_NE(p->get<ChainDrag>(), nullptr);
}

// A drop that makes another object the part's child: by default it stays where it is drawn;
// with adopt_keeps_local it keeps its local position, so it lands relative to the part's slot
// (mirrored with the part) wherever in the zone the drop happened.
class Holder final : public game::ScriptBehaviour<Holder> {
  public:
    static constexpr std::string_view kType = "Holder";
    static std::span<const Step> steps() {
        static constexpr Step table[] = {{"held", &Holder::held}};
        return table;
    }
    void held() {}
};

template <bool KeepLocal> class AdoptDrag final : public game::DragComponent<AdoptDrag<KeepLocal>> {
  public:
    static constexpr std::string_view kType = "AdoptDrag";
    static constexpr game::DragSettings kSettings{.controller = "Holder"};
    static constexpr std::array<game::PlacementRule, 1> kRules{{
        {.part = "p",
         .zone = {-1, -1, 1, 1},
         .slot = {3, 1, 0},
         .step = "held",
         .supply = {-3, 0, 0},
         .adopt = "e",
         .adopt_keeps_local = KeepLocal},
    }};
};

class AdoptFixture : public WorldFixture {
  protected:
    template <bool KeepLocal> void drop_mirrored_part_at(Vec2 inside) {
        sprite("Arrow", {0, 0, 0}, false);
        cue("click");
        engine.world().create("Holder").add<Holder>();
        p = &sprite("p", {-3, 0, 0});
        p->set_local_scale({-1, 1, 1});
        e = &burst("e");
        e->set_local_position({-0.5f, -0.25f, 0});
        p->add<AdoptDrag<KeepLocal>>();
        frames();
        engine.pointer_down({-3, 0});
        frames();
        engine.pointer_move(inside);
        frames();
        ASSERT_EQ(e->parent(), p) << "adopted on the drop";
    }
    GameObject* p = nullptr;
    GameObject* e = nullptr;
};

TEST_F(AdoptFixture, AdoptedObjectKeepsItsLocalPlaceUnderThePartWhenAsked) {
    for (const Vec2 inside : {Vec2{0, 0}, Vec2{0.9f, -0.9f}}) {
        SCOPED_TRACE(inside.x);
        drop_mirrored_part_at<true>(inside);
        EXPECT_FLOAT_EQ(e->local_position().x, -0.5f);
        EXPECT_FLOAT_EQ(e->local_position().y, -0.25f);
        EXPECT_FLOAT_EQ(e->position().x, 3.5f) << "slot plus the mirrored offset";
        EXPECT_FLOAT_EQ(e->position().y, 0.75f);
        engine.pointer_up();
        engine.destroy(*p);
        engine.destroy(*e);
        frames();
    }
}

TEST_F(AdoptFixture, AdoptedObjectStaysWhereItIsDrawnByDefault) {
    drop_mirrored_part_at<false>({0.5f, 0.5f});
    // Joined while the part stood at the drop point, then moved with it to the slot.
    EXPECT_NEAR(e->position().x, -0.5f + (3 - 0.5f), 1e-5);
    EXPECT_NEAR(e->position().y, -0.25f + (1 - 0.5f), 1e-5);
}

} // namespace
} // namespace lm::testing
