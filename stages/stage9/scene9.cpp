/*
 * Runs the stage as a chain of named steps, each starting a movement whose completion calls the
 * next step by name, or making a part draggable. After a drag step the chain waits until a row of
 * Scene9Drag::kRules fires, and that row's step name brings control back here. The rows for the
 * trowel and the first window are also gated by GameManager flags, which the steps raise as the
 * stage advances. A typical round is dip in the tub, lay a strip, then rub a coat, with the trowel
 * returning to its supply spot between most drags.
 */
#include "stages/stage9/scene9.h"

#include "core/game_manager.h"
#include "core/hint_arrow.h"
#include "engine/content/fields.h"

namespace lm::game {

namespace {
using namespace stage9;
constexpr Vec2 kOut{7.2f, 1.4f};

GameManager& flags() { return GameManager::Instance(); }
} // namespace

// Binds the names used as completions here and as steps in the drag rules to member functions. A
// renamed step has to change in all of these places, since the links between steps are plain
// strings.
std::span<const Scene9::Step> Scene9::steps() {
    static constexpr Step table[] = {
        {"k1", &Scene9::k1},
        {"AddDrag1", &Scene9::AddDrag1},
        {"KMove1", &Scene9::KMove1},
        {"AddDrag2", &Scene9::AddDrag2},
        {"L1Move", &Scene9::L1Move},
        {"AddDrag3", &Scene9::AddDrag3},
        {"k2", &Scene9::k2},
        {"L2Move", &Scene9::L2Move},
        {"RepositionK", &Scene9::RepositionK},
        {"AddDrag5", &Scene9::AddDrag5},
        {"K3", &Scene9::K3},
        {"AddDrag6", &Scene9::AddDrag6},
        {"KMove2Last", &Scene9::KMove2Last},
        {"AddDrag7", &Scene9::AddDrag7},
        {"L3Move", &Scene9::L3Move},
        {"RepositionK2", &Scene9::RepositionK2},
        {"AddDrag8", &Scene9::AddDrag8},
        {"KMoveLast", &Scene9::KMoveLast},
        {"AddDrag9", &Scene9::AddDrag9},
        {"L4Move", &Scene9::L4Move},
        {"ReK", &Scene9::ReK},
        {"AddDrag10", &Scene9::AddDrag10},
        {"ReK1", &Scene9::ReK1},
        {"AddDrag11", &Scene9::AddDrag11},
        {"ReK2", &Scene9::ReK2},
        {"AddDrag12", &Scene9::AddDrag12},
        {"KMoveEnd", &Scene9::KMoveEnd},
        {"AddDrag13", &Scene9::AddDrag13},
        {"L5Move", &Scene9::L5Move},
        {"ReKLast", &Scene9::ReKLast},
        {"AddDrag14", &Scene9::AddDrag14},
        {"KOut", &Scene9::KOut},
        {"Win1Come", &Scene9::Win1Come},
        {"AddDragW1", &Scene9::AddDragW1},
        {"Win2Come", &Scene9::Win2Come},
        {"AddDragW2", &Scene9::AddDragW2},
        {"Win3Come", &Scene9::Win3Come},
        {"AddDragW3", &Scene9::AddDragW3},
        {"Win4Come", &Scene9::Win4Come},
        {"AddDragW4", &Scene9::AddDragW4},
        {"DoorCome", &Scene9::DoorCome},
        {"AddDragW5", &Scene9::AddDragW5},
        {"NextCome", &Scene9::NextCome},
        {"clickDown", &Scene9::clickDown},
    };
    // The table is static, so the returned span still points at live storage after the call.
    return table;
}

void Scene9::configure(const FieldReader& fields) {
    // The current value is passed as the fallback, so a missing field keeps the default name. Drag
    // and order calls elsewhere use the literal names "K", "cmtL" and "cmtL2", so the fields must
    // agree with those.
    tub = fields.string("tub", tub);
    K = fields.string("K", K);
    cmtL = fields.string("cmtL", cmtL);
    cmtL2 = fields.string("cmtL2", cmtL2);
}

void Scene9::trowel_back(float time, float delay, std::string then) {
    // fly_in takes the delay before the time, the reverse of this helper's parameters:
    // trowel_back(1, 2, ...) means a 1 s flight after a 2 s delay.
    fly_in(K, kTrowelSupply, std::move(then), delay, time);
}

void Scene9::let_drag(std::string_view part, Vec2 arrow) { allow_drag<Scene9Drag>(part, arrow); }

void Scene9::trowel_drag() { let_drag("K", kTrowelArrow); }

void Scene9::lay_strip(std::string_view strip, Vec2 to, float time, std::string_view sparkle,
                       std::string then) {
    // Only the landing is deferred to `then`; the parenting and both sounds below happen as the
    // flight starts.
    move(strip, to).time(time).ease(ease::linear).then(self(), std::move(then));
    parent_to(strip, "Scene9");
    play("tsk");
    play(sparkle);
}

void Scene9::part_in(std::string_view part, Vec2 to, float time, std::string then) {
    fly_in(part, to, std::move(then), 0, time);
}

// ---------------------------------------------------------------- trowel passes

void Scene9::start() {
    // These are exactly the flags that gate rules 1 to 15. They live in the shared GameManager,
    // not in this object, so values left from an earlier run would open rules too early.
    for (Flag f : {&GameManager::T2, &GameManager::T3, &GameManager::T4, &GameManager::T5,
                   &GameManager::T7, &GameManager::T8, &GameManager::T9, &GameManager::T11,
                   &GameManager::T12, &GameManager::T14, &GameManager::T15, &GameManager::T16,
                   &GameManager::T17, &GameManager::T19, &GameManager::T20})
        flags().*f = false;
    enable_button("next", false);
    fly_in(tub, Vec2{-2.97f, -2.05f}, "k1");
}

void Scene9::k1() {
    flags().T2 = true;
    trowel_back(2, 0, "AddDrag1");
}
void Scene9::AddDrag1() { trowel_drag(); }

void Scene9::KMove1() {
    flags().T3 = true;
    trowel_back(2, 1, "AddDrag2");
}
void Scene9::AddDrag2() { trowel_drag(); }

void Scene9::L1Move() {
    // Raised before the strip lands, and with no trowel_back: rule 3 expects the trowel to be
    // dragged to the tub from the wall, where rule 2 left it.
    flags().T4 = true;
    lay_strip(cmtL, {-1.598f, -0.7532f}, 1, "ts", "AddDrag3");
}
// The trowel still rests on the wall where the first strip went.
void Scene9::AddDrag3() { let_drag("K", kOnTheWallArrow); }

void Scene9::k2() {
    flags().T5 = true;
    // The first strip gets its order only here, after the second dip, because its landing leads to
    // AddDrag3. Order 6 keeps it below the 8 that the placement rules give the trowel.
    set_order("cmtL", 6);
    // AddDrag1 is reused, but T5 is now set, so the drop that follows is rule 4 on the wall and
    // leads to L2Move.
    trowel_back(1, 2, "AddDrag1");
}

void Scene9::L2Move() {
    lay_strip(cmtL2, {1.16f, -0.43f}, 1, "ts2", "RepositionK");
    log("ytru");
}

void Scene9::RepositionK() {
    flags().T7 = true;
    set_order("cmtL2", 6);
    trowel_back(2, 0, "AddDrag5");
    log("ytru2");
}

// The first rub: "Arrow2" bobs instead of the hint arrow.
void Scene9::AddDrag5() {
    show("Arrow2");
    move("Arrow2", Vec2{3.75f, -0.15f}).time(1).ease(ease::in_bounce).ping_pong();
    // Adds the drag component directly instead of through let_drag, which would also bring up the
    // hint arrow. Rule 5 hides "Arrow2" when the coat is done.
    obj("K").add<Scene9Drag>();
}

void Scene9::K3() {
    flags().T8 = true;
    trowel_back(2, 0, "AddDrag6");
}
void Scene9::AddDrag6() { trowel_drag(); }

void Scene9::KMove2Last() {
    flags().T9 = true;
    trowel_back(2, 0, "AddDrag7");
}
void Scene9::AddDrag7() { trowel_drag(); }

void Scene9::L3Move() { lay_strip("cmtL3", {-3, 1.14f}, 1, "ts3", "RepositionK2"); }

void Scene9::RepositionK2() {
    flags().T11 = true;
    set_order("cmtL3", 6);
    trowel_back(2, 0, "AddDrag8");
    log("ytru3");
}
void Scene9::AddDrag8() { trowel_drag(); }

void Scene9::KMoveLast() {
    flags().T12 = true;
    trowel_back(1, 2, "AddDrag9");
    log("ytru4");
}
void Scene9::AddDrag9() { trowel_drag(); }

void Scene9::L4Move() {
    lay_strip("cmtL4", {2.12f, 1.17f}, 1, "ts4", "ReK");
    log("ytrue");
}

void Scene9::ReK() {
    // T14 opens a rub, not a dip: the third and fourth strips are both laid before their coats,
    // which rules 10 and 11 then take in turn.
    flags().T14 = true;
    set_order("cmtL4", 6);
    trowel_back(1, 1, "AddDrag10");
    log("ytruL");
}
void Scene9::AddDrag10() { trowel_drag(); }

void Scene9::ReK1() {
    flags().T15 = true;
    trowel_back(1, 1, "AddDrag11");
}
void Scene9::AddDrag11() { trowel_drag(); }

void Scene9::ReK2() {
    flags().T16 = true;
    trowel_back(1, 1, "AddDrag12");
}
void Scene9::AddDrag12() { trowel_drag(); }

void Scene9::KMoveEnd() {
    flags().T17 = true;
    trowel_back(2, 2, "AddDrag13");
}
void Scene9::AddDrag13() { trowel_drag(); }

void Scene9::L5Move() { lay_strip("cmtL5", {-0.56f, 0.912f}, 2, "ts5", "ReKLast"); }

void Scene9::ReKLast() {
    flags().T19 = true;
    set_order("cmtL5", 6);
    trowel_back(1, 1, "AddDrag14");
}
void Scene9::AddDrag14() { trowel_drag(); }

// ---------------------------------------------------------------- windows, door, next

void Scene9::KOut() {
    // Only the trowel's move carries the completion. The tub leaves over the same 1 s, and a
    // second completion would start the windows twice.
    move(K, kOut).time(1).ease(ease::out_elastic).then(self(), "Win1Come");
    move(tub, kOut).time(1).ease(ease::out_elastic);
    play("tsk");
    play("strtsk");
}

void Scene9::Win1Come() {
    // The last flag of the stage. The later windows and the door have no flag in their rules;
    // their order holds because each becomes draggable only after the one before it has been
    // placed.
    flags().T20 = true;
    part_in("Win1", kWindowSupply, 1, "AddDragW1");
}
void Scene9::AddDragW1() { let_drag("Win1", kWindowArrow); }
void Scene9::Win2Come() { part_in("Win2", kWindowSupply, 2, "AddDragW2"); }
void Scene9::AddDragW2() { let_drag("Win2", kWindowArrow); }
void Scene9::Win3Come() { part_in("Win3", kWindowSupply, 2, "AddDragW3"); }
void Scene9::AddDragW3() { let_drag("Win3", kWindowArrow); }
void Scene9::Win4Come() { part_in("Win4", kWindowSupply, 2, "AddDragW4"); }
void Scene9::AddDragW4() { let_drag("Win4", kWindowArrow); }
void Scene9::DoorCome() { part_in("Door", kDoorSupply, 2, "AddDragW5"); }
void Scene9::AddDragW5() { let_drag("Door", kDoorArrow); }

void Scene9::NextCome() {
    play("str2");
    play("End");
    move("next", Vec2{3.83f, 0.213f}).time(2).ease(ease::out_elastic);
    ready("next");
}

void Scene9::clickDown() {
    play("click");
    load_scene(10);
}

} // namespace lm::game
