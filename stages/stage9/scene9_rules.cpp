// Stage 9's placement and rub rules, tested in this order; several may fire in one drag event
// (a finished first coat over the tub drops the trowel into it at once). Ten trowel drops,
// four rubs, four windows and the door.
#include "stages/stage9/scene9.h"

namespace lm::game {

namespace {
using namespace stage9;
constexpr Zone kTub{-4.24f, -3.03f, -1.77f, -0.93f};
constexpr Vec3 kInTub{-2.3f, -1.4227f, 0};
// The arrow's tip on the top of what it points at: the tub, the place of the strip being laid,
// a bare part of the wall to coat, the hole a window or the door goes in, or the waiting part.
constexpr Vec2 kTubArrow{-2.9f, -1.35f};
constexpr int kTrowelRubbed = 65;
// The first coat takes 16.7 s of rubbing, the others 1.85 s.
constexpr float kFirstCoatRate = 0.06f;
constexpr float kCoatRate = 0.54f;

// A row that drops a part into its slot, over the other parts of the wall.
PlacementRule drop(std::string_view part, Flag flag, Vec2 press, Zone zone, Vec3 slot,
                   std::array<Effect, 8> effects, std::string_view step, Vec3 supply,
                   Vec2 release) {
    return {.part = part,
            .flag = flag,
            .arrow_on_press = press,
            .zone = zone,
            .slot = slot,
            .order = 8,
            .effects = effects,
            .step = step,
            .supply = supply,
            .arrow_on_release = release};
}

// A trowel row: a dip into the tub or a strip laid on the wall.
PlacementRule trowel(Flag flag, Vec2 press, Zone zone, Vec3 slot, std::array<Effect, 8> effects,
                     std::string_view step, Vec3 supply = at_depth(kTrowelSupply),
                     Vec2 release = kTrowelArrow) {
    return drop("K", flag, press, zone, slot, effects, step, supply, release);
}

// A coat rubbed on, `per_second` of alpha for each second the trowel rubs, heard as "rub".
PlacementRule rubbing(Flag flag, std::optional<Vec2> press, Zone zone, std::string_view coat,
                      float per_second, std::array<Effect, 8> effects, std::string_view step,
                      std::optional<Vec2> release) {
    return {.part = "K",
            .flag = flag,
            .arrow_on_press = press,
            .zone = zone,
            .effects = effects,
            .step = step,
            .supply = at_depth(kTrowelSupply),
            .arrow_on_release = release,
            .rub = Rub{coat, per_second, "rub"}};
}

PlacementRule window(std::string_view part, Flag flag, Vec2 press, Zone zone, Vec3 slot,
                     std::array<Effect, 8> effects, std::string_view step,
                     Vec3 supply = at_depth(kWindowSupply), Vec2 release = kWindowArrow) {
    return drop(part, flag, press, zone, slot, effects, step, supply, release);
}
} // namespace

const DragSettings Scene9Drag::kSettings{.controller = "Scene9", .depth = -2};

using G = GameManager;

// clang-format off
const std::array<PlacementRule, 19> Scene9Drag::kRules{{
    /*  1 */ trowel(&G::T2, kTubArrow, kTub, kInTub, {fx("tsk"), show_fx("cmtL")}, "KMove1"),
    /*  2 */ trowel(&G::T3, {-1.6f, -0.48f}, {-1.74f, -1.33f, 0.31f, 0.49f},
                    at_depth(kOnTheWall), {}, "L1Move"),
    // With T4 the trowel rests on the wall where rule 2 left it, and a release puts it back there.
    /*  3 */ trowel(&G::T4, kTubArrow, kTub, kInTub, {show_fx("cmtL2")}, "k2",
                    at_depth(kOnTheWall), kOnTheWallArrow),
    /*  4 */ trowel(&G::T5, {1.16f, -0.16f}, {1.14f, -1.4f, 3.72f, 0.11f}, {2.83f, -0.6103f, 0},
                    {}, "L2Move"),
    // The first rub: "Arrow2" is the only hint, so press and release leave the arrow hidden.
    /*  5 */ rubbing(&G::T7, std::nullopt, {-4.24f, -2.07f, 4.48f, 0.4f}, "C1", kFirstCoatRate,
                   {hide_fx("Arrow"), hide_fx("Arrow2"), fx("ts14"), fx("tsk"),
                    order_fx("K", kTrowelRubbed), hide_fx("cmtL"), hide_fx("cmtL2")},
                   "K3", std::nullopt),
    /*  6 */ trowel(&G::T8, kTubArrow, kTub, kInTub, {show_fx("cmtL3")}, "KMove2Last"),
    /*  7 */ trowel(&G::T9, {-2.1f, 1.41f}, {-4.37f, -0.39f, -0.53f, 2.94f}, {-1.98f, 1.7f, 0},
                    {}, "L3Move"),
    /*  8 */ trowel(&G::T11, kTubArrow, kTub, kInTub, {show_fx("cmtL4")}, "KMoveLast"),
    /*  9 */ trowel(&G::T12, {1.9f, 1.44f}, {0.74f, 0.18f, 4.14f, 2.81f}, {2.91f, 1.5f, 0}, {},
                    "L4Move"),
    /* 10 */ rubbing(&G::T14, Vec2{-1.9f, 1.6f}, {-4.47f, 0.02f, -0.38f, 3.06f}, "C2", kCoatRate,
                   {fx("ts7"), fx("tsk"), hide_fx("Arrow"), order_fx("K", kTrowelRubbed),
                    hide_fx("cmtL3")},
                   "ReK1", kTrowelArrow),
    /* 11 */ rubbing(&G::T15, Vec2{1.7f, 1.6f}, {0.39f, 0.16f, 4.49f, 3.06f}, "C3", kCoatRate,
                   {fx("ts8"), fx("tsk"), hide_fx("Arrow"), order_fx("K", kTrowelRubbed),
                    hide_fx("cmtL4")},
                   "ReK2", kTrowelArrow),
    /* 12 */ trowel(&G::T16, kTubArrow, kTub, kInTub, {show_fx("cmtL5")}, "KMoveEnd"),
    /* 13 */ trowel(&G::T17, {-0.56f, 1.18f}, {-1.61f, 0.02f, 1.47f, 2.17f}, {0.36f, 1.4f, 0}, {},
                    "L5Move"),
    // The last coat leaves "cmtL5" where it is and plays no snap.
    /* 14 */ rubbing(&G::T19, Vec2{-0.06f, 1.6f}, {-1.61f, 0.02f, 1.47f, 2.17f}, "C4", kCoatRate,
                   {fx("ts6"), hide_fx("Arrow"), order_fx("K", kTrowelRubbed)}, "KOut",
                   kTrowelArrow),
    /* 15 */ window("Win1", &G::T20, {-3.5f, -0.6f}, {-3.61f, -1.87f, -1.94f, 0.05f},
                    {-3.5f, -1.2127f, 0}, {fx("ts9"), fx("tsk")}, "Win2Come"),
    /* 16 */ window("Win2", nullptr, {3.4f, -0.6f}, {1.73f, -1.89f, 3.59f, 0.08f},
                    {3.4f, -1.2127f, 0}, {fx("tsk"), fx("ts10")}, "Win3Come"),
    /* 17 */ window("Win3", nullptr, {-3.13f, 1.66f}, {-3.77f, -0.05f, -1.27f, 2.67f},
                    {-3.13f, 1.11f, 0}, {fx("tsk"), fx("ts11")}, "Win4Come"),
    /* 18 */ window("Win4", nullptr, {2.93f, 1.64f}, {1.46f, 0.18f, 3.34f, 2.32f},
                    {2.9327f, 1.09f, 0}, {fx("ts12"), fx("tsk")}, "DoorCome"),
    /* 19 */ window("Door", nullptr, {-0.13f, -0.32f}, {-0.92f, -2.12f, 0.63f, 0.11f},
                    {-0.1334f, -1.3f, 0}, {fx("tsk"), fx("ts13"), fx("str2"), fx("End")},
                    "NextCome", at_depth(kDoorSupply), kDoorArrow),
}};
// clang-format on

} // namespace lm::game
