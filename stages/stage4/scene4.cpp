/*
 * Brings six wall pieces to one spot, one after another, and lets each be dragged into its place.
 * Control alternates between the two classes: a Scene4 step flies a piece in and then allows its
 * drag, and the Scene4Drag rule for that piece names the step that brings the next. The last rule
 * names nxt, which brings the button to the following stage.
 */
#include "stages/stage4/scene4.h"

#include "core/hint_arrow.h"

namespace lm::game {

namespace {
constexpr Vec2 kSupply{0.1223f, 0.8f};
constexpr Vec2 kSupplyArrow{0.14f, 2.24f};
} // namespace

// The strings here must match both the names given to fly_in and the step names in kRules below.
std::span<const Scene4::Step> Scene4::steps() {
    static constexpr Step table[] = {
        {"AddDrag1", &Scene4::AddDrag1},     {"AddDrag2", &Scene4::AddDrag2},
        {"AddDrag3", &Scene4::AddDrag3},     {"AddDrag4", &Scene4::AddDrag4},
        {"AddDrag5", &Scene4::AddDrag5},     {"AddDrag6", &Scene4::AddDrag6},
        {"nextWall", &Scene4::nextWall},     {"nextWall2", &Scene4::nextWall2},
        {"nextWall3", &Scene4::nextWall3},   {"nextWall4", &Scene4::nextWall4},
        {"nextWall5", &Scene4::nextWall5},   {"nxt", &Scene4::nxt},
        {"clickDown1", &Scene4::clickDown1},
    };
    return table;
}

void Scene4::let_drag(std::string_view piece) { allow_drag<Scene4Drag>(piece, kSupplyArrow); }

// The first piece comes without the 1 s wait that the later ones have.
void Scene4::start() { fly_in("wall", kSupply, "AddDrag1"); }

void Scene4::AddDrag1() { let_drag("wall"); }
// The numbers are one apart: nextWall brings the second piece and ends in AddDrag2, and so on up
// to nextWall5, which brings the sixth and ends in AddDrag6.
void Scene4::nextWall() { fly_in("LeftW", kSupply, "AddDrag2", 1); }
void Scene4::AddDrag2() { let_drag("LeftW"); }
void Scene4::nextWall2() { fly_in("RightW", kSupply, "AddDrag3", 1); }
void Scene4::AddDrag3() { let_drag("RightW"); }
void Scene4::nextWall3() { fly_in("BW1", kSupply, "AddDrag4", 1); }
void Scene4::AddDrag4() { let_drag("BW1"); }
void Scene4::nextWall4() { fly_in("L1", kSupply, "AddDrag5", 1); }
void Scene4::AddDrag5() { let_drag("L1"); }
void Scene4::nextWall5() { fly_in("L2", kSupply, "AddDrag6", 1); }
void Scene4::AddDrag6() { let_drag("L2"); }

void Scene4::nxt() {
    rock("Next");
    move("Next", Vec2{4.01f, 2.2f}).time(1).ease(ease::out_elastic);
}

void Scene4::clickDown1() {
    play("click");
    load_scene(5);
}

const DragSettings Scene4Drag::kSettings{.controller = "Scene4"};

// Every rule shares the supply spot (0.1223, 0.8) and the arrow point on release.

const std::array<PlacementRule, 6> Scene4Drag::kRules = [] {
    // clang-format off
    constexpr SupplyRow rows[] = {
        {"wall", {-0.0816f, -1.174f}, {-4.98f, -2.74f, 4.77f, 0.12f}, {0.01319f, -1.171f, 0}, 7,
         {fx("ts"), fx("tsk")}, "nextWall"},
        {"LeftW", {-4.2113f, 0.5f}, {-5.03f, -2.63f, -3.63f, 1.21f}, {-4.26f, -0.5f, 0}, 5,
         {fx("ts2"), fx("tsk")}, "nextWall2"},
        {"RightW", {3.9f, 0.7f}, {3.23f, -3, 4.33f, 1.33f}, {4.02f, -0.34f, 0}, 5,
         {fx("ts3"), fx("tsk")}, "nextWall3"},
        {"BW1", {-0.07f, 2.24f}, {-4.36f, -0.75f, 3.87f, 1.33f}, {-0.3f, 0.315f, 0}, 5,
         {fx("ts4"), fx("tsk")}, "nextWall4"},
        {"L1", {-4.48f, 0.3f}, {-5.31f, -2.87f, -3.79f, 0.06f}, {-4.52f, -1.18202f, 0}, 5,
         {fx("ts5"), fx("tsk")}, "nextWall5"},
        {"L2", {4.47f, 0.3f}, {3.82f, -2.68f, 4.92f, 0.14f}, {4.52f, -1.2f, 0}, 5,
         {fx("ts6"), fx("End"), fx("tsk")}, "nxt"},
    };
    // clang-format on
    return rules_from_one_supply(rows, {kSupply.x, kSupply.y, 0}, kSupplyArrow);
}();

} // namespace lm::game
