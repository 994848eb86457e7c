/*
 * Runs a chain of named steps: each moves or changes something and names its successor, which
 * follows a fly-in, a tween's end or a timer. The table in steps() ties those names to methods.
 * Boards fly in and become draggable one at a time; the bucket then goes round a loop of being
 * offered for dragging, pouring and returning. Progress is kept as flags in GameManager, raised
 * before the bucket is offered again. Pillar fades run beside the chain as coroutines and do not
 * hold it up.
 */
#include "stages/stage3/scene3.h"

#include "core/game_manager.h"
#include "core/hint_arrow.h"
#include "engine/content/fields.h"

namespace lm::game {

namespace {
using namespace stage3;
constexpr Vec2 kBucketOut{8.314f, 0.472f}; // where it leaves at the end
// Where "next" comes to rest once the frame is done.
constexpr Vec2 kNextSpot{4.05f, 2.41f};

GameManager& flags() { return GameManager::Instance(); }
} // namespace

// The strings passed as follow-ups to fly_in, invoke and then must match these entries exactly, so
// renaming a step means changing both. The table is static, which keeps the returned span valid
// after the call.
std::span<const Scene3::Step> Scene3::steps() {
    static constexpr Step table[] = {
        {"AddDrag1", &Scene3::AddDrag1},
        {"AddDrag2", &Scene3::AddDrag2},
        {"AddDrag3", &Scene3::AddDrag3},
        {"AddDrag4", &Scene3::AddDrag4},
        {"AddDrag5", &Scene3::AddDrag5},
        {"AddDrag6", &Scene3::AddDrag6},
        {"AddDrag7", &Scene3::AddDrag7},
        {"AddDrag8", &Scene3::AddDrag8},
        {"P2Come", &Scene3::P2Come},
        {"P3Come", &Scene3::P3Come},
        {"P4Come", &Scene3::P4Come},
        {"P5Come", &Scene3::P5Come},
        {"P6Come", &Scene3::P6Come},
        {"P7Come", &Scene3::P7Come},
        {"P8Come", &Scene3::P8Come},
        {"P9Come", &Scene3::P9Come},
        {"AddDrag9", &Scene3::AddDrag9},
        {"AddDrag10", &Scene3::AddDrag10},
        {"AddDrag11", &Scene3::AddDrag11},
        {"AddDrag12", &Scene3::AddDrag12},
        {"AddDrag13", &Scene3::AddDrag13},
        {"AddDrag33", &Scene3::AddDrag33},
        {"AddDrag34", &Scene3::AddDrag34},
        {"AddDrag35", &Scene3::AddDrag35},
        {"RChange1", &Scene3::RChange1},
        {"RChange2", &Scene3::RChange2},
        {"RChange3", &Scene3::RChange3},
        {"RChange4", &Scene3::RChange4},
        {"RepositionR1", &Scene3::RepositionR1},
        {"RepositionR2", &Scene3::RepositionR2},
        {"RepositionR3", &Scene3::RepositionR3},
        {"ROut", &Scene3::ROut},
        {"Again", &Scene3::Again},
        {"Again2", &Scene3::Again2},
        {"Again3", &Scene3::Again3},
        {"Again2Last", &Scene3::Again2Last},
        {"Again3Last", &Scene3::Again3Last},
        {"Again4Last", &Scene3::Again4Last},
        {"AgainLast", &Scene3::AgainLast},
        {"MoveR", &Scene3::MoveR},
        {"MoveR2", &Scene3::MoveR2},
        {"MoveR3", &Scene3::MoveR3},
        {"MoveR4", &Scene3::MoveR4},
        {"Change", &Scene3::Change},
        {"Change1", &Scene3::Change1},
        {"Change2", &Scene3::Change2},
        {"Change3", &Scene3::Change3},
        {"MoveNext", &Scene3::MoveNext},
        {"clickDown", &Scene3::clickDown},
        {"A", &Scene3::A},
        {"B", &Scene3::B},
        {"C", &Scene3::C},
        {"D", &Scene3::D},
        {"E", &Scene3::E},
        {"F", &Scene3::F},
        {"G", &Scene3::G},
        {"H", &Scene3::H},
    };
    return table;
}

void Scene3::configure(const FieldReader& fields) {
    // Each member's present value is passed as the fallback, so the defaults live in the header
    // alone. Other steps reach the same objects by literal names such as "R1" and "Btm", so the
    // two have to agree.
    CF1 = fields.string("CF1", CF1);
    CF2 = fields.string("CF2", CF2);
    CB1 = fields.string("CB1", CB1);
    CB2 = fields.string("CB2", CB2);
    Top = fields.string("Top", Top);
    Btm = fields.string("Btm", Btm);
    Left = fields.string("Left", Left);
    Right = fields.string("Right", Right);
    R1 = fields.string("R1", R1);
    next = fields.string("next", next);
}

// ---------------------------------------------------------------- boards

void Scene3::start() {
    // The flags live in GameManager and not in this object, so building the scene anew does not
    // lower them. The loop goes through pointers to members to clear them before the first board
    // comes.
    for (Flag f : {&GameManager::R13, &GameManager::R14, &GameManager::R15, &GameManager::R16,
                   &GameManager::R17, &GameManager::R18, &GameManager::R19})
        flags().*f = false;
    board_in(CF1, 0, "AddDrag1");
}

// Only the first board comes without delay; the later ones pass 1 s.
void Scene3::board_in(const std::string& board, float delay, std::string then) {
    fly_in(board, kBoardSupply, std::move(then), delay);
}

void Scene3::let_board_drag(std::string_view board) { allow_drag<Scene3Drag>(board, kBoardArrow); }

// AddDrag1 to AddDrag8 follow the order in which the boards arrive. Each runs as the follow-up of
// its board's fly-in, so a board is not offered before that.
void Scene3::AddDrag1() { let_board_drag(CF1); }
void Scene3::AddDrag2() { let_board_drag(CF2); }
void Scene3::AddDrag3() { let_board_drag(CB1); }
void Scene3::AddDrag4() { let_board_drag(CB2); }
void Scene3::AddDrag5() { let_board_drag(Top); }
void Scene3::AddDrag6() { let_board_drag(Btm); }
void Scene3::AddDrag7() { let_board_drag(Left); }
void Scene3::AddDrag8() { let_board_drag(Right); }
// P2Come to P8Come pair a board with its own AddDrag step: P2Come brings CF2 after 1 s and names
// AddDrag2, which makes CF2 draggable. A wrong pairing would offer a board other than the one
// waiting.
void Scene3::P2Come() { board_in(CF2, 1, "AddDrag2"); }
void Scene3::P3Come() { board_in(CB1, 1, "AddDrag3"); }
void Scene3::P4Come() { board_in(CB2, 1, "AddDrag4"); }
void Scene3::P5Come() { board_in(Top, 1, "AddDrag5"); }
void Scene3::P6Come() { board_in(Btm, 1, "AddDrag6"); }
void Scene3::P7Come() { board_in(Left, 1, "AddDrag7"); }
void Scene3::P8Come() { board_in(Right, 1, "AddDrag8"); }

// Raises R14 before the bucket sets off, so the flag is already up when AddDrag9 lets it be
// dragged.
void Scene3::P9Come() {
    flags().R14 = true;
    fly_in(R1, kBucketWait, "AddDrag9", 1);
}

// ---------------------------------------------------------------- the bucket

void Scene3::let_bucket_drag(Vec2 arrow) { allow_drag<Scene3Drag>(R1, arrow); }

// The arrow's tip on the top of the bucket's handle, where it waits.
void Scene3::AddDrag9() { let_bucket_drag(kOnTheBucketRight); }
// After pour 1 the bucket returns to kBucketWait, so the arrow is the same as for the first drag.
void Scene3::AddDrag10() { let_bucket_drag(kOnTheBucketRight); }
// From here on the bucket waits at kMiddle, hence the other arrow.
void Scene3::AddDrag11() { let_bucket_drag(kOnTheBucketMiddle); }
void Scene3::AddDrag12() { let_bucket_drag(kOnTheBucketMiddle); }
void Scene3::AddDrag13() { let_bucket_drag(kOnTheBucketMiddle); }
void Scene3::AddDrag33() { let_bucket_drag(kOnTheBucketMiddle); }
void Scene3::AddDrag34() { let_bucket_drag(kOnTheBucketMiddle); }
void Scene3::AddDrag35() { let_bucket_drag(kOnTheBucketMiddle); }

// The cement heaped in the waiting bucket.
void Scene3::hide_fillings() {
    hide("CL");
    hide("CL2");
    hide("CL3");
}
void Scene3::show_fillings() {
    show("CL");
    show("CL2");
    show("CL3");
}

// Stationary pours. The pouring sprite has no collider: the bucket gets back the one its drop
// took only when it switches back to waiting, just before the next pour may begin. The cement
// is heard falling from each pour's start until the bucket turns back.
void Scene3::start_pour() {
    hide_fillings();
    set_sprite("R1", "R (2)");
    play("cmtDrop");
}

// The pour lasts 4 s, timed by invoke. The pillar starts to appear after 1 s; from alpha 0 it
// needs about 100 steps, roughly 1.7 s at 60 frames a second, so it is opaque near 2.7 s, before
// the bucket turns back.
void Scene3::RChange1() {
    start_pour();
    show("snd");
    play("cmnt");
    A();
    invoke("RepositionR1", 4);
}
void Scene3::RChange2() {
    start_pour();
    show("snd2");
    play("cmnt2");
    B();
    invoke("RepositionR2", 4);
}
void Scene3::RChange3() {
    start_pour();
    play("cmnt3");
    invoke("RepositionR3", 4);
    C();
}
void Scene3::RChange4() {
    start_pour();
    play("cmnt4");
    invoke("ROut", 4);
    D();
}

void Scene3::back_to_middle(std::string then) { fly_in(R1, kMiddle, std::move(then), 0.5f); }

// The turn ends (0.5 s) before the move back has begun: the bucket may be taken on its way.
void Scene3::back_to_middle_turning(float scale_x, std::string then) {
    // The follow-up hangs on the scale below and not on this move: the scale ends at 0.5 s, just
    // as this delay runs out, while the move ends at 1.5 s.
    move(R1, kMiddle).time(1).delay(0.5f).ease(ease::out_elastic);
    scale(R1, Vec2{scale_x, 1}).time(0.5f).ease(ease::out_elastic).then(self(), std::move(then));
}

// Pour 2 starts from the same spot as pour 1, so the bucket goes back to kBucketWait, not to the
// middle.
void Scene3::RepositionR1() {
    stop("cmtDrop");
    play("tsk");
    hide("snd");
    fly_in(R1, kBucketWait, "Again");
}
void Scene3::RepositionR2() {
    stop("cmtDrop");
    play("tsk");
    hide("snd2");
    back_to_middle_turning(-1, "Again2"); // mirrored for the pours on the right
}
// No turn here: pour 4 keeps the mirroring that RepositionR2 set.
void Scene3::RepositionR3() {
    stop("cmtDrop");
    play("tsk");
    hide("snd2");
    back_to_middle("Again3");
}
// Undoes the mirroring; the bucket then keeps scale 1 until Change2 mirrors it again.
void Scene3::ROut() {
    stop("cmtDrop");
    back_to_middle_turning(1, "Again2Last");
}

// The flag, the fillings and the waiting sprite all come before AddDrag10, so the bucket is
// complete, collider included, when it is offered.
void Scene3::Again() {
    flags().R13 = true;
    show_fillings();
    set_sprite("R1", "R (1)");
    AddDrag10();
}
void Scene3::Again2() {
    flags().R15 = true;
    show_fillings();
    set_sprite("R1", "R (1)");
    AddDrag11();
}
void Scene3::Again3() {
    flags().R16 = true;
    show_fillings();
    set_sprite("R1", "R (1)");
    AddDrag12();
}
void Scene3::Again2Last() {
    flags().R17 = true;
    show_fillings();
    set_sprite("R1", "R (1)");
    AddDrag13();
}
// Sets no sprite, unlike Again2Last: after a travelling pour, Change has already put the waiting
// sprite back. Again4Last and AgainLast rely on Change1 and Change2 in the same way.
void Scene3::Again3Last() {
    flags().R18 = true;
    show_fillings();
    AddDrag33();
}
void Scene3::Again4Last() {
    flags().R19 = true;
    show_fillings();
    AddDrag34();
}
void Scene3::AgainLast() {
    flags().R20 = true;
    show_fillings();
    AddDrag35();
}

// Travelling pours: the bucket pours where it stands for a second, then moves along the side.
void Scene3::travel(Vec2 to, float speed, std::string then) {
    // Given a speed and not a time, the trip lasts as long as its distance asks. The follow-up
    // therefore hangs on the tween's end, where the stationary pours use a fixed 4 s timer.
    move(R1, to).speed(speed).delay(1).ease(ease::linear).then(self(), std::move(then));
}

void Scene3::MoveR() {
    start_pour();
    travel({3.99f, -0.75f}, 3, "Change");
    play("cmnt5");
    E();
}
void Scene3::MoveR2() {
    start_pour();
    travel({3.81f, 1.095f}, 3, "Change1");
    play("cmnt6");
    F();
}
void Scene3::MoveR3() {
    start_pour();
    travel({-3.6498f, -1.5351f}, 4, "Change2");
    play("cmnt7");
    G();
}
// The drop of pour 8 has already hidden the fillings.
void Scene3::MoveR4() {
    start_pour();
    travel({3.49f, -1.62f}, 2, "Change3");
    play("cmnt8");
    H();
}

// The board comes off on arrival. The waiting sprite returns at once, while the bucket's move back
// is still in its 0.5 s delay, but dragging waits for Again3Last.
void Scene3::Change() {
    stop("cmtDrop");
    hide("Btm");
    play("tsk");
    back_to_middle("Again3Last");
    set_sprite("R1", "R (1)");
}
void Scene3::Change1() {
    stop("cmtDrop");
    hide("Top");
    play("tsk");
    back_to_middle("Again4Last");
    set_sprite("R1", "R (1)");
}
void Scene3::Change2() {
    stop("cmtDrop");
    hide("Left");
    play("tsk");
    // Of the "cmnt" cues, this is the only one a step here stops by name.
    stop("cmnt7");
    back_to_middle_turning(-1, "AgainLast");
    set_sprite("R1", "R (1)");
}

// The frame is done: every board and marker goes. The stage end comes with the 0.5 s turn,
// while the bucket still stands at its last point; it leaves 2 s later.
void Scene3::Change3() {
    stop("cmtDrop");
    play("tsk");
    for (const char* s : {"Right", "L1", "L3", "L3 (1)", "L1 (1)", "CB1", "CB2", "CF1", "CF2",
                          "Left", "Top", "Btm"})
        hide(s);
    // Counted from the end of pour 8, the bucket leaves from 2 s to 3 s. MoveNext runs at 0.5 s
    // and adds its own 1 s delay, so "next" slides in from 1.5 s to 2.5 s, overlapping the exit.
    move(R1, kBucketOut).time(1).delay(2).ease(ease::out_elastic);
    scale(R1, Vec2{-1, 1}).time(0.5f).ease(ease::out_elastic).then(self(), "MoveNext");
    set_sprite("R1", "R (1)");
}

void Scene3::MoveNext() {
    play("str2");
    play("End");
    rock("next");
    move(next, kNextSpot).time(1).delay(1).ease(ease::out_elastic);
}

// No step here names this one as its follow-up; it is reached through its table entry, which must
// stay.
void Scene3::clickDown() {
    play("click");
    load_scene(4);
}

// ---------------------------------------------------------------- pillars

// Waits, then raises the pillar's alpha by 0.01 every 0.01 s (at least a frame) until it is
// opaque; a pillar that is already opaque is left as it is.
Sequence Scene3::fade_in(std::string pillar, double first_wait) {
    // The name is taken by value because the coroutine outlives the call that started it; a
    // reference to the caller's temporary string would dangle after this first wait.
    co_await wait(first_wait);
    while (color(pillar).a < 1) {
        // Writes white along with the new alpha, so any tint on the pillar is lost at the first
        // step.
        set_color(pillar, {1, 1, 1, color(pillar).a + 0.01f});
        co_await wait(0.01);
    }
}

void Scene3::A() { run(fade_in("pilr1", 1)); }
void Scene3::B() { run(fade_in("pilr2", 1)); }
void Scene3::C() { run(fade_in("pilr3", 1)); }
void Scene3::D() { run(fade_in("pilr4", 1)); }
// The bucket stands for 1 s before it travels, so with a 3 s wait pillars 5 and 6 begin to show 2
// s after it sets off. Pillars 7 and 8 wait only 1 s and begin as it starts to move.
void Scene3::E() { run(fade_in("pilr5", 3)); }
void Scene3::F() { run(fade_in("pilr6", 3)); }
void Scene3::G() { run(fade_in("pilr7", 1)); }
void Scene3::H() { run(fade_in("pilr8", 1)); }

} // namespace lm::game
