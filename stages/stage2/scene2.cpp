/*
 * Runs the peg, hammer and string sequence as a chain of named steps: a finished move or a timer
 * names the next step, and the table in steps() ties that name to its method. The chain rests at
 * each AddDrag step, where a part is handed to the player, and picks up again at a public step
 * such as S2Come, RotateHmmr2 or TMove1. Progress is shared through the GameManager flags R1 to
 * R12, each raised before the part or round it stands for can be taken. The steps of one hammer
 * cycle share swing() and hammer_down(), so they must all pass the same index into kCycles.
 */
#include "stages/stage2/scene2.h"

#include "core/ads_service.h"
#include "core/game_manager.h"
#include "core/hint_arrow.h"
#include "engine/content/fields.h"

#include <array>

namespace lm::game {

namespace {
using namespace stage2;
constexpr float kArrowZ = -3;
constexpr float kCarrierSpeed = 3; // units per second along every side

GameManager& flags() { return GameManager::Instance(); }

// One hammer cycle: the peg it drives in, the angle of both bouts, and where the hammer goes
// for the second bout (after a delay, at once turned to `down_angle`).
struct Cycle {
    std::string_view peg;
    // Target of the swing in both bouts; its sign flips with the mirrored hammer, -14.23 for the
    // first two cycles and 14.23 for the last two.
    float swing;
    Vec3 second_spot;
    // Seconds before the move down starts; the move itself takes 1 s, so 0.5 here means the second
    // bout begins 1.5 s after the first one stops.
    float down_delay;
    // The second bout swings from this angle, so cycle 3 goes between -2.34 and 14.23.
    float down_angle;
    // Must be spelled as in the steps() table, because the move finds the method by this name.
    std::string_view second_bout; // completion of the move down
};

// In the order the hammer drives the pegs: "S1", "S3", "S4", "S2". From the third on the
// hammer is mirrored, so it swings the other way.
constexpr std::array<Cycle, 4> kCycles{{
    {"S1", -14.23f, {-3.06f, -2.26f, -3}, 0, 0, "RotateHmmr1"},
    {"S3", -14.23f, {-2.52f, -0.4f, -3}, 0.5f, 0, "RotateHmmr3"},
    {"S4", 14.23f, {2.42f, -0.3313f, -3}, 0.5f, -2.34f, "RotateHmmr5"},
    {"S2", 14.23f, {3.012f, -2.23f, -3}, 0, -5.38f, "RotateHmmr7"},
}};
} // namespace

// Names passed to then() and invoke() are plain strings, so renaming a step means changing its
// entry here, the calls that name it and, for the second bouts, kCycles. The table is static,
// which keeps the returned span valid after the call.
std::span<const Scene2::Step> Scene2::steps() {
    static constexpr Step table[] = {
        {"S1Come", &Scene2::S1Come},
        {"S2Come", &Scene2::S2Come},
        {"S3Come", &Scene2::S3Come},
        {"S4Come", &Scene2::S4Come},
        {"AddDrag", &Scene2::AddDrag},
        {"AddDrag2", &Scene2::AddDrag2},
        {"AddDrag3", &Scene2::AddDrag3},
        {"AddDrag4", &Scene2::AddDrag4},
        {"HammrCome", &Scene2::HammrCome},
        {"AddDrag5", &Scene2::AddDrag5},
        {"AddDrag6", &Scene2::AddDrag6},
        {"AddDrag7", &Scene2::AddDrag7},
        {"AddDrag8", &Scene2::AddDrag8},
        {"RotateHmmr", &Scene2::RotateHmmr},
        {"RotateHmmr2", &Scene2::RotateHmmr2},
        {"RotateHmmr4", &Scene2::RotateHmmr4},
        {"RotateHmmr6", &Scene2::RotateHmmr6},
        {"Stop", &Scene2::Stop},
        {"Stop2", &Scene2::Stop2},
        {"Stop22", &Scene2::Stop22},
        {"Stop24", &Scene2::Stop24},
        {"SChange", &Scene2::SChange},
        {"SChange2", &Scene2::SChange2},
        {"SChange22", &Scene2::SChange22},
        {"SChange24", &Scene2::SChange24},
        {"HmmrDown", &Scene2::HmmrDown},
        {"HmmrDown2", &Scene2::HmmrDown2},
        {"HmmrDown22", &Scene2::HmmrDown22},
        {"HmmrDown24", &Scene2::HmmrDown24},
        {"RotateHmmr1", &Scene2::RotateHmmr1},
        {"RotateHmmr3", &Scene2::RotateHmmr3},
        {"RotateHmmr5", &Scene2::RotateHmmr5},
        {"RotateHmmr7", &Scene2::RotateHmmr7},
        {"Stop1", &Scene2::Stop1},
        {"Stop3", &Scene2::Stop3},
        {"Stop23", &Scene2::Stop23},
        {"Stop25", &Scene2::Stop25},
        {"SChange1", &Scene2::SChange1},
        {"SChange3", &Scene2::SChange3},
        {"SChange23", &Scene2::SChange23},
        {"SChange25", &Scene2::SChange25},
        {"HmmrReposition", &Scene2::HmmrReposition},
        {"HmmrReposition2", &Scene2::HmmrReposition2},
        {"HmmrReposition3", &Scene2::HmmrReposition3},
        {"HmmrMoveOut", &Scene2::HmmrMoveOut},
        {"ThreadCome", &Scene2::ThreadCome},
        {"AddDragT1", &Scene2::AddDragT1},
        {"AddDragT2", &Scene2::AddDragT2},
        {"AddDragT3", &Scene2::AddDragT3},
        {"AddDragT4", &Scene2::AddDragT4},
        {"TMove1", &Scene2::TMove1},
        {"TMove2", &Scene2::TMove2},
        {"TMove3", &Scene2::TMove3},
        {"TMove4", &Scene2::TMove4},
        {"RepositionT1", &Scene2::RepositionT1},
        {"RepositionT2", &Scene2::RepositionT2},
        {"RepositionT3", &Scene2::RepositionT3},
        {"pr", &Scene2::pr},
        {"clickdownN", &Scene2::clickdownN},
    };
    return table;
}

// Each field's present value is handed in as the fallback. The names must go on matching the
// literals "S1" to "S4", "Hmmr" and "thread", since let_drag(), set_sprite() and obj() are given
// those literals and not these fields.
void Scene2::configure(const FieldReader& fields) {
    S1 = fields.string("S1", S1);
    S2 = fields.string("S2", S2);
    S3 = fields.string("S3", S3);
    S4 = fields.string("S4", S4);
    Hmmr = fields.string("Hmmr", Hmmr);
    thread = fields.string("thread", thread);
}

// ---------------------------------------------------------------- start and pegs

void Scene2::start() {
    ads(engine()).showBanner();
    // Has to come before S1Come(), which raises R1; clearing afterwards would wipe the first peg's
    // flag. R11 and R12 can be cleared later because S1Come() touches only R1.
    for (Flag f : {&GameManager::R1, &GameManager::R2, &GameManager::R3, &GameManager::R4,
                   &GameManager::R5, &GameManager::R6, &GameManager::R7, &GameManager::R8,
                   &GameManager::R9, &GameManager::R10})
        flags().*f = false;
    S1Come();
    flags().R11 = false;
    flags().R12 = false;
}

// The peg can be dragged only once it has landed, as `then` names the AddDrag step that allows it.
void Scene2::peg_in(const std::string& peg, float delay, std::string then) {
    fly_in(peg, kSupply, std::move(then), delay);
}

void Scene2::let_drag(std::string_view part, Vec2 arrow) {
    allow_drag<Scene2Drag>(part, arrow, kArrowZ);
}

void Scene2::S1Come() {
    flags().R1 = true;
    peg_in(S1, 0, "AddDrag");
}
void Scene2::S2Come() {
    flags().R2 = true;
    peg_in(S2, 0.5f, "AddDrag2");
}
void Scene2::S3Come() {
    flags().R3 = true;
    peg_in(S3, 0.5f, "AddDrag3");
}
void Scene2::S4Come() {
    flags().R4 = true;
    peg_in(S4, 0.5f, "AddDrag4");
}
void Scene2::AddDrag() { let_drag("S1", kPegArrow); }
void Scene2::AddDrag2() { let_drag("S2", kPegArrow); }
void Scene2::AddDrag3() { let_drag("S3", kPegArrow); }
void Scene2::AddDrag4() { let_drag("S4", kPegArrow); }

// ---------------------------------------------------------------- the hammer

void Scene2::HammrCome() {
    flags().R5 = true;
    move(Hmmr, Vec3{kSupply.x, kSupply.y, -3})
        .time(1)
        .delay(0.5f)
        .ease(ease::out_elastic)
        .then(self(), "AddDrag5");
}
// The same grant serves all four hammer rounds; what differs between them is the flag raised
// beforehand, R5 to R8.
void Scene2::AddDrag5() { let_drag("Hmmr", kHammerArrow); }
void Scene2::AddDrag6() { let_drag("Hmmr", kHammerArrow); }
void Scene2::AddDrag7() { let_drag("Hmmr", kHammerArrow); }
void Scene2::AddDrag8() { let_drag("Hmmr", kHammerArrow); }

// A bout: the hammer swings between where it stands and the cycle's angle for 3 s.
void Scene2::swing(std::size_t cycle, std::string stop_step) {
    rotate_z(Hmmr, kCycles[cycle].swing).time(0.5f).ease(ease::in_bounce).ping_pong();
    invoke(std::move(stop_step), 3);
}

// Must run before the hammer is moved on: the ping-pong would otherwise keep turning it and
// override the angle that hammer_down() or a reposition step sets.
void Scene2::end_bout() {
    stop("Hmr");
    stop_tweens(Hmmr);
}

void Scene2::hammer_down(std::size_t cycle) {
    const Cycle& c = kCycles[cycle];
    move(Hmmr, c.second_spot)
        .time(1)
        .delay(c.down_delay)
        .ease(ease::out_elastic)
        .then(self(), std::string(c.second_bout));
    // Set at once, not when the move ends, so the angle left by the stopped swing is gone before
    // the second bout takes its starting angle from it.
    obj("Hmmr").set_local_rotation({0, 0, c.down_angle});
}

// Cycle 1, "S1": the drop itself starts "Hmr".
void Scene2::RotateHmmr() { swing(0, "Stop"); }
void Scene2::Stop() {
    end_bout();
    SChange();
}
// "N1" is the peg's sprite between the two bouts; "Small1" replaces it after the second. The other
// cycles follow the same pattern on their own pegs.
void Scene2::SChange() {
    set_sprite("S1", "N1");
    HmmrDown();
}
void Scene2::HmmrDown() { hammer_down(0); }
void Scene2::RotateHmmr1() {
    play("Hmr");
    swing(0, "Stop1");
}
void Scene2::Stop1() {
    end_bout();
    SChange1();
}
// Ends the cycle: the hammer goes back to wait for the player, so the next bout starts from a drop
// and not from this chain.
void Scene2::SChange1() {
    set_sprite("S1", "Small1");
    HmmrReposition();
    play("tsk");
}

// Cycle 2, "S3".
void Scene2::RotateHmmr2() {
    play("Hmr");
    swing(1, "Stop2");
}
void Scene2::Stop2() {
    end_bout();
    SChange2();
}
void Scene2::SChange2() {
    set_sprite("S3", "N1");
    HmmrDown2();
}
void Scene2::HmmrDown2() { hammer_down(1); }
void Scene2::RotateHmmr3() {
    play("Hmr");
    swing(1, "Stop3");
}
void Scene2::Stop3() {
    end_bout();
    SChange3();
}
void Scene2::SChange3() {
    play("tsk");
    set_sprite("S3", "Small1");
    HmmrReposition2();
}

// Cycle 3, "S4": the hammer is mirrored from here on.
void Scene2::RotateHmmr4() {
    play("Hmr");
    swing(2, "Stop22");
}
void Scene2::Stop22() {
    end_bout();
    SChange22();
}
void Scene2::SChange22() {
    set_sprite("S4", "N1");
    HmmrDown22();
}
void Scene2::HmmrDown22() { hammer_down(2); }
void Scene2::RotateHmmr5() {
    play("Hmr");
    swing(2, "Stop23");
}
void Scene2::Stop23() {
    end_bout();
    SChange23();
}
void Scene2::SChange23() {
    set_sprite("S4", "Small1");
    HmmrReposition3();
    play("tsk");
}

// Cycle 4, "S2".
void Scene2::RotateHmmr6() {
    play("Hmr");
    swing(3, "Stop24");
}
void Scene2::Stop24() {
    end_bout();
    SChange24();
}
void Scene2::SChange24() {
    set_sprite("S2", "N1");
    HmmrDown24();
}
void Scene2::HmmrDown24() { hammer_down(3); }
void Scene2::RotateHmmr7() {
    play("Hmr");
    swing(3, "Stop25");
}
void Scene2::Stop25() {
    end_bout();
    SChange25();
}
// The last cycle sends the hammer away instead of back to a waiting place, so no further hammer
// drag is allowed.
void Scene2::SChange25() {
    play("tsk");
    set_sprite("S2", "Small1");
    HmmrMoveOut();
}

void Scene2::HmmrReposition() {
    flags().R6 = true;
    move(Hmmr, Vec3{kSupply.x, kSupply.y, -2})
        .time(1)
        .delay(0.5f)
        .ease(ease::out_elastic)
        .then(self(), "AddDrag6");
    obj("Hmmr").set_local_rotation({0, 0, 0});
}

// The hammer turns round for the right-hand pegs. It may be taken as soon as the turn ends
// (0.5 s), before its move back has begun (1 s).
void Scene2::HmmrReposition2() {
    flags().R7 = true;
    move(Hmmr, Vec3{-0.8665f, -0.3999f, -2}).time(1).delay(1).ease(ease::out_elastic);
    // The scale is left at -1 across, so later steps find the hammer already mirrored and need not
    // turn it again.
    scale(Hmmr, Vec2{-1, 1}).time(0.5f).ease(ease::out_elastic).then(self(), "AddDrag7");
    obj("Hmmr").set_local_rotation({0, 0, 0});
}

// Only place and angle are set, as the mirroring from HmmrReposition2() still holds. Here the drag
// waits for the move to end, 1.5 s after the call.
void Scene2::HmmrReposition3() {
    flags().R8 = true;
    move(Hmmr, Vec3{-0.8665f, -0.3999f, -2})
        .time(1)
        .delay(0.5f)
        .ease(ease::out_elastic)
        .then(self(), "AddDrag8");
    obj("Hmmr").set_local_rotation({0, 0, -5.25f});
}

// The spool sets off only when this move has finished, so the two never share the way in.
void Scene2::HmmrMoveOut() {
    move(Hmmr, Vec2{5.4f, -2.3f}).time(1).ease(ease::out_elastic).then(self(), "ThreadCome");
    play("strtsk");
}

// ---------------------------------------------------------------- the string

void Scene2::ThreadCome() {
    flags().R9 = true;
    fly_in(thread, kSupply, "AddDragT1");
}
void Scene2::AddDragT1() { let_drag("thread", kThreadArrow); }
void Scene2::AddDragT2() { let_drag("thread", kThreadArrow); }
void Scene2::AddDragT3() { let_drag("thread", kThreadArrow); }
void Scene2::AddDragT4() { let_drag("thread", kThreadArrow); }

// The spool rides on the side's carrier to the next peg.
void Scene2::carry(std::string_view carrier, Vec2 to, std::string then) {
    move(carrier, to).speed(kCarrierSpeed).ease(ease::linear).then(self(), std::move(then));
}
void Scene2::TMove1() { carry("DepthMask", {5.43f, -1.8853f}, "RepositionT1"); }
void Scene2::TMove2() { carry("DepthMask2", {3.48f, 0.21f}, "RepositionT2"); }
void Scene2::TMove3() { carry("DepthMask3", {-3.89f, 0.09f}, "RepositionT3"); }
void Scene2::TMove4() { carry("DepthMask4", {-4.32f, -2.18f}, "pr"); }

// Back to the stage root where it stands, then to the supply spot for the next side.
void Scene2::spool_back(Flag next, std::string then) {
    parent_to("thread", "Scene2");
    flags().*next = true;
    fly_in(thread, kSupply, std::move(then));
}
void Scene2::RepositionT1() { spool_back(&GameManager::R10, "AddDragT2"); }
void Scene2::RepositionT2() { spool_back(&GameManager::R11, "AddDragT3"); }
void Scene2::RepositionT3() { spool_back(&GameManager::R12, "AddDragT4"); }

// ---------------------------------------------------------------- the end

void Scene2::pr() {
    // Carries on from where TMove4() stopped, (-4.32, -2.18), 2 units further left in about 0.67
    // s. The spool was not put back under the stage root after this side, so it leaves with the
    // carrier.
    move("DepthMask4", Vec2{-6.32f, -2.18f}).speed(kCarrierSpeed).ease(ease::linear);
    play("str2");
    play("End");
    move("Next", Vec2{3.9145f, 2.5f}).speed(kCarrierSpeed).ease(ease::linear);
    rock("Next");
}

void Scene2::clickdownN() {
    play("click");
    load_scene(3);
}

} // namespace lm::game
