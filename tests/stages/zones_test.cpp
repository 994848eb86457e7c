// Every placement rule of every stage, with the zone the stage is made with: the part, taken
// by the finger, is dropped just inside each of the zone's four edges, and is not dropped on an
// edge or just outside it (a rub rule rubs or does not). Each rule is put in play as its stage
// would: its flag the only one set, the part carrying its stage's drag component.
#include "app/options.h"
#include "app/session.h"
#include "core/drag_frame.h"
#include "core/game_manager.h"
#include "engine/sprite/sprite.h"
#include "stages/stage10/scene10.h"
#include "stages/stage2/scene2.h"
#include "stages/stage3/scene3.h"
#include "stages/stage4/scene4.h"
#include "stages/stage5/scene5.h"
#include "stages/stage6/scene6.h"
#include "stages/stage8/scene8.h"
#include "stages/stage9/scene9.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lm::testing {
namespace {

using game::Flag;
using game::GameManager;

struct Rule {
    const char* part;
    Flag flag; // the rule's placement flag, or none
    float min_x, min_y, max_x, max_y;
    const char* coat = nullptr; // a rub rule: the coat that rubbing makes more opaque
};

struct StageRules {
    int stage;
    void (*attach)(GameObject&); // gives the part its stage's drag component
    std::vector<Rule> rules;
};

template <class Drag> void attach(GameObject& part) { part.add<Drag>(); }

constexpr float kTubX0 = -4.24f, kTubY0 = -3.03f, kTubX1 = -1.77f, kTubY1 = -0.93f;

const std::vector<StageRules>& every_stage() {
    static const std::vector<StageRules> stages = {
        {2,
         attach<game::Scene2Drag>,
         {
             {"S1", &GameManager::R1, -4.73f, -2.31f, -3.19f, -1.02f},
             {"S2", &GameManager::R2, 3.46f, -2.45f, 4.7f, -0.98f},
             {"S3", &GameManager::R3, -4.29f, -0.35f, -2.7f, 1.24f},
             {"S4", &GameManager::R4, 2.97f, -0.39f, 4.26f, 0.87f},
             {"Hmmr", &GameManager::R5, -5.13f, -2.91f, -2.18f, -0.77f},
             {"Hmmr", &GameManager::R6, -4.68f, -0.64f, -2.23f, 1.03f},
             {"Hmmr", &GameManager::R7, 1.87f, -0.69f, 4.21f, 1.19f},
             {"Hmmr", &GameManager::R8, 3.3f, -2.54f, 4.71f, -0.72f},
             {"thread", &GameManager::R9, -5.23f, -2.75f, -3.56f, -0.95f},
             {"thread", &GameManager::R10, 3.56f, -2.73f, 4.86f, -1.15f},
             {"thread", &GameManager::R11, 2.71f, -0.76f, 4.54f, 1.23f},
             {"thread", &GameManager::R12, -4.41f, -0.7f, -2.68f, 0.89f},
         }},
        {3,
         attach<game::Scene3Drag>,
         {
             {"CF1", nullptr, -5.01f, -3.04f, -3.61f, -0.89f},
             {"CF2", nullptr, 3.72f, -3.01f, 4.82f, -0.78f},
             {"CB1", nullptr, -4.54f, -1.2f, -3.07f, 1},
             {"CB2", nullptr, 3.13f, -1.14f, 4.55f, 1},
             // "Top" and "Btm" reach up to take their own slots (laid on their outlines, they
             // snap): maxY 0.4 and -1.68 where they first stopped short at -0.13 and -1.96.
             {"Top", nullptr, -4.5f, -1.45f, 4.08f, 0.4f},
             {"Btm", nullptr, -5.2f, -3.12f, 4.69f, -1.68f},
             {"Left", nullptr, -5.17f, -3.13f, -3.4f, -0.39f},
             {"Right", nullptr, 3.62f, -3.01f, 4.17f, -0.21f},
             {"R1", &GameManager::R14, -5.6f, -2.03f, -1.41f, 1.02f},
             {"R1", &GameManager::R13, -5.11f, -0.19f, -1.26f, 2.83f},
             {"R1", &GameManager::R15, 1, -2.08f, 4.84f, 1.59f},
             {"R1", &GameManager::R16, 1.72f, -0.24f, 4.41f, 3.17f},
             {"R1", &GameManager::R17, -5.45f, -3.72f, -1.91f, 0.33f},
             {"R1", &GameManager::R18, -4.98f, -1.22f, -1.41f, 1.35f},
             {"R1", &GameManager::R19, -5.04f, -1.41f, -1.73f, 1.25f},
             {"R1", &GameManager::R20, 1.17f, -2.3f, 4.45f, 1.99f},
         }},
        {4,
         attach<game::Scene4Drag>,
         {
             {"wall", nullptr, -4.98f, -2.74f, 4.77f, 0.12f},
             {"LeftW", nullptr, -5.03f, -2.63f, -3.63f, 1.21f},
             {"RightW", nullptr, 3.23f, -3, 4.33f, 1.33f},
             {"BW1", nullptr, -4.36f, -0.75f, 3.87f, 1.33f},
             {"L1", nullptr, -5.31f, -2.87f, -3.79f, 0.06f},
             {"L2", nullptr, 3.82f, -2.68f, 4.92f, 0.14f},
         }},
        {5,
         attach<game::Scene5Drag>,
         {
             {"R1", nullptr, -0.26f, -1.76f, 3.92f, 1.18f},
             {"tub", &GameManager::A1, -0.26f, -1.76f, 3.92f, 1.18f},
             {"cement", nullptr, -0.26f, -1.76f, 3.92f, 1.18f},
             {"buketL", nullptr, -0.26f, -1.76f, 3.92f, 1.18f},
         }},
        {6, attach<game::Scene6Drag>, {{"R1", nullptr, -2.74f, -1.73f, 1.16f, 0.88f}}},
        {8,
         attach<game::Scene8Drag>,
         {
             {"upperW1", nullptr, 0.91f, -0.29f, 4.65f, 3.13f},
             {"upperW2", nullptr, -5.29f, -0.5f, -0.71f, 3.21f},
             {"backWall", nullptr, -4.35f, 0.14f, 3.96f, 2.46f},
         }},
        {9,
         attach<game::Scene9Drag>,
         {
             {"K", &GameManager::T2, kTubX0, kTubY0, kTubX1, kTubY1},
             {"K", &GameManager::T3, -1.74f, -1.33f, 0.31f, 0.49f},
             {"K", &GameManager::T4, kTubX0, kTubY0, kTubX1, kTubY1},
             {"K", &GameManager::T5, 1.14f, -1.4f, 3.72f, 0.11f},
             {"K", &GameManager::T7, -4.24f, -2.07f, 4.48f, 0.4f, "C1"},
             {"K", &GameManager::T8, kTubX0, kTubY0, kTubX1, kTubY1},
             {"K", &GameManager::T9, -4.37f, -0.39f, -0.53f, 2.94f},
             {"K", &GameManager::T11, kTubX0, kTubY0, kTubX1, kTubY1},
             {"K", &GameManager::T12, 0.74f, 0.18f, 4.14f, 2.81f},
             {"K", &GameManager::T14, -4.47f, 0.02f, -0.38f, 3.06f, "C2"},
             {"K", &GameManager::T15, 0.39f, 0.16f, 4.49f, 3.06f, "C3"},
             {"K", &GameManager::T16, kTubX0, kTubY0, kTubX1, kTubY1},
             {"K", &GameManager::T17, -1.61f, 0.02f, 1.47f, 2.17f},
             {"K", &GameManager::T19, -1.61f, 0.02f, 1.47f, 2.17f, "C4"},
             {"Win1", &GameManager::T20, -3.61f, -1.87f, -1.94f, 0.05f},
             {"Win2", nullptr, 1.73f, -1.89f, 3.59f, 0.08f},
             {"Win3", nullptr, -3.77f, -0.05f, -1.27f, 2.67f},
             {"Win4", nullptr, 1.46f, 0.18f, 3.34f, 2.32f},
             {"Door", nullptr, -0.92f, -2.12f, 0.63f, 0.11f},
         }},
        // The sign's place on the house, where the house stands while it is decorated (0.85 of
        // its size, its middle at x 0.75, on the ground).
        {10, attach<game::Scene10Drag>, {{"S", nullptr, -0.525f, -0.2765f, 1.4045f, 0.9645f}}},
    };
    return stages;
}

// Where the part is taken: low in the middle of the view, outside every zone.
constexpr Vec2 kGrab{0, -3.6f};
constexpr float kStep = 0.001f; // just inside or outside an edge

// One stage in this process, as a run that comes through the title would have it.
class StageInPlay {
  public:
    explicit StageInPlay(int stage) : stage_(stage) {
        options_.scene = stage;
        session_ = std::make_unique<app::Session>(options_, LM_ASSET_DIR);
        EXPECT_EQ(session_->open(), 0);
        engine().platform().open_url = [](const std::string&) {};
    }
    Engine& engine() { return session_->engine(); }

    // The scene fresh, its own moves stopped, and `rule` the one in play.
    void put_in_play(const StageRules& stage, const Rule& rule) {
        engine().load_scene(stage_);
        frame();
        engine().tweens().clear();
        GameManager::ResetForTests();
        if (rule.flag) GameManager::Instance().*rule.flag = true;
        GameObject& part = engine().find(rule.part);
        if (!part.get<game::DragFrame>()) stage.attach(part);
        frame();
    }

    // Takes the part where nothing is built, brings it to `at` in one drag event and tells
    // whether it was dropped (or, for a rub rule, rubbed); then the finger lifts.
    ::testing::AssertionResult take_to(const Rule& rule, Vec2 at) {
        GameObject& part = engine().find(rule.part);
        part.set_position({kGrab.x, kGrab.y, part.position().z});
        const Vec3 p = part.position();
        engine().pointer_down({p.x, p.y}); // on its pivot, so it follows the finger exactly
        frame();
        if (engine().held_object() != &part)
            return ::testing::AssertionFailure()
                   << "could not take it at (" << p.x << ", " << p.y << ")";
        const float alpha = rule.coat ? coat_alpha(rule) : 0;
        engine().pointer_move(at);
        frame();
        const bool done = rule.coat ? coat_alpha(rule) > alpha : !part.get<game::DragFrame>();
        // Not dropped, the part is exactly where the finger is: an edge probe is on the edge
        // (else the probe fails as if it had dropped).
        const Vec3 held = part.position();
        if (!done && (held.x != at.x || held.y != at.y))
            return ::testing::AssertionSuccess()
                   << "held at (" << held.x << ", " << held.y << "), not under the finger";
        engine().pointer_up();
        frame();
        if (!done)
            return ::testing::AssertionFailure() << "not " << (rule.coat ? "rubbed" : "dropped");
        return ::testing::AssertionSuccess() << (rule.coat ? "rubbed" : "dropped");
    }

  private:
    void frame() { engine().frame(1.0 / 60); }
    float coat_alpha(const Rule& rule) { return engine().find(rule.coat).get<Sprite>()->color.a; }

    int stage_;
    app::Options options_;
    std::unique_ptr<app::Session> session_;
};

std::string where(float x, float y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(EveryZone, DroppedJustInsideEachEdgeAndNotOnItOrJustOutside) {
    for (const StageRules& stage : every_stage()) {
        StageInPlay play(stage.stage);
        for (const Rule& r : stage.rules) {
            SCOPED_TRACE("stage " + std::to_string(stage.stage) + ", \"" + r.part + "\" " +
                         where(r.min_x, r.min_y) + " to " + where(r.max_x, r.max_y));
            const float mx = (r.min_x + r.max_x) / 2, my = (r.min_y + r.max_y) / 2;
            const Vec2 edges[] = {{r.min_x, my}, {r.max_x, my}, {mx, r.min_y}, {mx, r.max_y}};
            const Vec2 inwards[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            // On an edge, on a corner and just outside: not dropped, so one taking after another.
            play.put_in_play(stage, r);
            for (int e = 0; e < 4; ++e)
                for (const float by : {0.0f, -kStep}) {
                    const Vec2 at{edges[e].x + inwards[e].x * by, edges[e].y + inwards[e].y * by};
                    SCOPED_TRACE(where(at.x, at.y));
                    EXPECT_FALSE(play.take_to(r, at));
                }
            for (const Vec2 corner : {Vec2{r.min_x, r.min_y}, Vec2{r.max_x, r.max_y}}) {
                SCOPED_TRACE(where(corner.x, corner.y));
                EXPECT_FALSE(play.take_to(r, corner));
            }
            // Just inside: dropped, each from the rule freshly in play.
            for (int e = 0; e < 4; ++e) {
                const Vec2 at{edges[e].x + inwards[e].x * kStep, edges[e].y + inwards[e].y * kStep};
                SCOPED_TRACE(where(at.x, at.y));
                play.put_in_play(stage, r);
                EXPECT_TRUE(play.take_to(r, at));
            }
        }
    }
}

} // namespace
} // namespace lm::testing
