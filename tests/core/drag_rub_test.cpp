// Rub rules of the drag frame: while the part is held inside the zone, every drag event makes
// the coat more opaque by its frame's share of the rate, never past 1; the event after it is
// opaque completes the rub, and later rules of the table still run in that event.
#include "core/drag_frame.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

using game::GameManager;

class Coater final : public game::ScriptBehaviour<Coater> {
  public:
    static constexpr std::string_view kType = "Coater";
    static std::span<const Step> steps() {
        static constexpr Step table[] = {{"coated", &Coater::coated}, {"dipped", &Coater::dipped}};
        return table;
    }
    std::vector<std::string> calls;
    void coated() {
        calls.push_back(GameManager::Instance().R1 ? "coated (R1 still up)" : "coated");
        GameManager::Instance().R2 = true;
    }
    void dipped() { calls.push_back("dipped"); }
};

// Rule 1 rubs "coat" over a wide zone; rule 2, raised by the rub's step, drops the part into a
// smaller zone inside it.
class RubDrag final : public game::DragComponent<RubDrag> {
  public:
    static constexpr std::string_view kType = "RubDrag";
    static constexpr game::DragSettings kSettings{.controller = "Coater"};
    static constexpr std::array<game::PlacementRule, 2> kRules{{
        {.part = "p",
         .flag = &GameManager::R1,
         .zone = {-2, -2, 2, 2},
         .effects = {game::fx("tsk"), game::order_fx("p", 65)},
         .step = "coated",
         .supply = {3, 0, 0},
         .rub = game::Rub{"coat", 15}}, // 0.25 a frame at 60 frames a second
        {.part = "p",
         .flag = &GameManager::R2,
         .zone = {-3, -3, -1, -1},
         .slot = {-2, -2.5f, 0},
         .order = 8,
         .step = "dipped",
         .supply = {3, 0, 0}},
    }};
};

class RubFixture : public WorldFixture {
  protected:
    void SetUp() override {
        sprite("Arrow", {0, 0, 0}, false);
        cue("click");
        cue("tsk");
        coat = &sprite("coat", {0, 0, 0}, false).get<Sprite>()->color;
        *coat = {1, 1, 1, 0};
        coater = &engine.world().create("Coater").add<Coater>();
        p = &sprite("p", {3, 0, 0});
        p->add<RubDrag>();
        GameManager::Instance().R1 = true;
        frames();
    }
    // Press on the part and move it to `at` in the press's own frame: no drag event yet.
    void hold_at(Vec2 at) {
        engine.pointer_down({3, 0});
        engine.pointer_move(at);
        frames();
    }
    Color* coat = nullptr;
    Coater* coater = nullptr;
    GameObject* p = nullptr;
};

TEST_F(RubFixture, EveryDragEventRubsOnceAndTheOneAfterOpaqueCompletes) {
    const struct {
        float start;
        int events; // drag events up to and including the completing one
    } cases[] = {{0, 5}, {0.5f, 3}, {1, 1}, {1.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        *coat = {1, 1, 1, c.start};
        GameManager::Instance().R1 = true;
        coater->calls.clear();
        rec.events.clear();
        hold_at({0.5f, 0.5f});
        for (int i = 1; i < c.events; ++i) {
            frames(); // the finger holds still: still a drag event
            EXPECT_FLOAT_EQ(coat->a, c.start + 0.25f * static_cast<float>(i));
        }
        EXPECT_TRUE(coater->calls.empty());
        EXPECT_NE(p->get<RubDrag>(), nullptr);
        frames();
        EXPECT_EQ(rec.count("log in req"), c.events);
        EXPECT_EQ(coater->calls, std::vector<std::string>{"coated (R1 still up)"});
        EXPECT_FALSE(GameManager::Instance().R1);
        EXPECT_EQ(p->get<RubDrag>(), nullptr) << "the drag component goes";
        EXPECT_NE(p->get<BoxCollider>(), nullptr) << "the collider stays";
        EXPECT_FLOAT_EQ(p->position().x, 0.5f) << "no slot: it stays under the finger";
        EXPECT_EQ(p->get<Sprite>()->order, 65);
        EXPECT_TRUE(rec.saw("play tsk"));
        engine.pointer_up();
        GameManager::Instance().R2 = false;
        p->set_local_position({3, 0, 0});
        p->add<RubDrag>();
        frames();
    }
}

TEST_F(RubFixture, AFinishedRubLetsALaterRuleDropInTheSameEvent) {
    *coat = {1, 1, 1, 1};
    hold_at({-1.5f, -1.5f}); // inside both zones
    frames();
    EXPECT_EQ(coater->calls, (std::vector<std::string>{"coated (R1 still up)", "dipped"}));
    EXPECT_FLOAT_EQ(p->position().y, -2.5f);
    EXPECT_EQ(p->get<Sprite>()->order, 8);
    EXPECT_EQ(p->get<BoxCollider>(), nullptr) << "the drop takes the collider";
    EXPECT_FALSE(GameManager::Instance().R2);
}

TEST_F(RubFixture, OnTheZonesEdgeOrWithTheFlagDownNothingRubs) {
    hold_at({2, 0}); // x equals maxX: strict bounds
    frames(3);
    EXPECT_EQ(coat->a, 0);
    EXPECT_EQ(rec.count("log in req"), 0);
    engine.pointer_up();
    frames();
    EXPECT_FLOAT_EQ(p->position().x, 3) << "released outside: back at the supply spot";
    GameManager::Instance().R1 = false;
    hold_at({0, 0});
    frames(3);
    EXPECT_EQ(coat->a, 0);
}

TEST_F(RubFixture, AReleaseKeepsTheCoatsProgress) {
    hold_at({0, 0});
    frames(2);
    engine.pointer_up();
    frames();
    EXPECT_FLOAT_EQ(coat->a, 0.5f);
    EXPECT_FLOAT_EQ(p->position().x, 3);
    hold_at({0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(coat->a, 0.75f);
}

} // namespace
} // namespace lm::testing
