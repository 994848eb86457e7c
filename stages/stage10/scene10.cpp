#include "stages/stage10/scene10.h"

#include "core/ads_service.h"
#include "core/game_settings.h"
#include "core/hint_arrow.h"
#include "core/scene_order.h"

#include <array>
#include <string>

namespace lm::game {

namespace {
// Where bars and "next" buttons come to and go to.
constexpr Vec2 kBarIn{-4.15f, 0.34f};
constexpr Vec2 kBarOut{-10.77f, 0.34f};
constexpr Vec2 kNextIn{4.24f, 2.52f};
constexpr Vec2 kNextOut{5.8f, 2.54f};
constexpr Vec2 kSignSupply{1.46f, -1.63f};
constexpr Vec2 kSignSupplyArrow{1.533f, -0.8f};

// One phase of the decoration: the house parts its options restyle, and the option that also
// asks for the phase's "next" button (its step runs half a second later).
struct Phase {
    std::array<std::string_view, 2> targets; // the second may be empty
    int advancing;
    std::string_view delayed_step;
};
constexpr std::array<Phase, 5> kPhases{{
    {{"Cmt2", "Cmt3"}, 1, "onComplt23"},
    {{"Roof1", "Roof2"}, 8, "onComplt24"},
    {{"Cmt4", ""}, 13, "onComplt44"},
    {{"Bordr1", "Bordr2"}, 19, "onComp11"},
    {{"Cmt1", ""}, 25, "End"},
}};

// The sprite option N gives its targets (index N - 1). The names do not follow the button order
// everywhere: "Btn2" gives "C3", "Btn3" "C2"; "Btn27" to "Btn30" give "6" to "3".
constexpr std::array<std::string_view, 30> kOptionSprites{
    "C1", "C3", "C2", "C4", "C5", "C6", // walls
    "R1", "R2", "R3", "R4", "R5", "R6", // roofs
    "D1", "D2", "D3", "D4", "D5", "D6", // door
    "1w", "2w", "3w", "4w", "5w", "6w", // borders
    "1",  "2",  "6",  "5",  "4",  "3",  // front
};

std::string btn(int n) { return "Btn" + std::to_string(n); }
} // namespace

template <int N> void Scene10::clickDown() { pick(N); }

std::span<const Scene10::Step> Scene10::steps() {
    static constexpr Step table[] = {
        {"clickDown1", &Scene10::clickDown<1>},
        {"clickDown2", &Scene10::clickDown<2>},
        {"clickDown3", &Scene10::clickDown<3>},
        {"clickDown4", &Scene10::clickDown<4>},
        {"clickDown5", &Scene10::clickDown<5>},
        {"clickDown6", &Scene10::clickDown<6>},
        {"clickDown7", &Scene10::clickDown<7>},
        {"clickDown8", &Scene10::clickDown<8>},
        {"clickDown9", &Scene10::clickDown<9>},
        {"clickDown10", &Scene10::clickDown<10>},
        {"clickDown11", &Scene10::clickDown<11>},
        {"clickDown12", &Scene10::clickDown<12>},
        {"clickDown13", &Scene10::clickDown<13>},
        {"clickDown14", &Scene10::clickDown<14>},
        {"clickdown15", &Scene10::clickDown<15>},
        {"clickDown16", &Scene10::clickDown<16>},
        {"clickDown17", &Scene10::clickDown<17>},
        {"clickDown18", &Scene10::clickDown<18>},
        {"clickDown19", &Scene10::clickDown<19>},
        {"clickDown20", &Scene10::clickDown<20>},
        {"clickDown21", &Scene10::clickDown<21>},
        {"clickDown22", &Scene10::clickDown<22>},
        {"clickDown23", &Scene10::clickDown<23>},
        {"clickDown24", &Scene10::clickDown<24>},
        {"clickDown25", &Scene10::clickDown<25>},
        {"clickDown26", &Scene10::clickDown<26>},
        {"clickDown27", &Scene10::clickDown<27>},
        {"clickDown28", &Scene10::clickDown<28>},
        {"clickDown29", &Scene10::clickDown<29>},
        {"clickDown30", &Scene10::clickDown<30>},
        {"clickDownUp", &Scene10::clickDownUp},
        {"clickDownD", &Scene10::clickDownD},
        {"clickDownNext", &Scene10::clickDownNext},
        {"clickDownNext2", &Scene10::clickDownNext2},
        {"clickDownUp2", &Scene10::clickDownUp2},
        {"clickDownD2", &Scene10::clickDownD2},
        {"clickDown2ndLast", &Scene10::clickDown2ndLast},
        {"clickDownNxt", &Scene10::clickDownNxt},
        {"clickDownL", &Scene10::clickDownL},
        {"clickDownH", &Scene10::clickDownH},
        {"clickDownR", &Scene10::clickDownR},
        {"clickDownRate", &Scene10::clickDownRate},
        {"onComplt1", &Scene10::onComplt1},
        {"onComplt2", &Scene10::onComplt2},
        {"onComplt23", &Scene10::onComplt23},
        {"Move1", &Scene10::Move1},
        {"onComplt24", &Scene10::onComplt24},
        {"onComplt3", &Scene10::onComplt3},
        {"onComplt4", &Scene10::onComplt4},
        {"onComplt5", &Scene10::onComplt5},
        {"onComplt44", &Scene10::onComplt44},
        {"onComplt6", &Scene10::onComplt6},
        {"onComp11", &Scene10::onComp11},
        {"onComplt66", &Scene10::onComplt66},
        {"End", &Scene10::End},
        {"Enter", &Scene10::Enter},
        {"Enter2", &Scene10::Enter2},
        {"AddDrag", &Scene10::AddDrag},
        {"AllCome", &Scene10::AllCome},
    };
    return table;
}

void Scene10::pick(int option) {
    const Phase& phase = kPhases[(option - 1) / 6];
    play("click");
    for (std::string_view target : phase.targets)
        if (!target.empty()) set_sprite(target, kOptionSprites[option - 1]);
    if (option == phase.advancing) invoke(std::string(phase.delayed_step), 0.5);
}

void Scene10::next_in(std::string_view button, float seconds) {
    move(button, kNextIn).time(seconds).ease(ease::linear);
}

void Scene10::next_out(std::string_view button, float seconds) {
    move(button, kNextOut).time(seconds).ease(ease::linear);
}

// The two tweens run together; only the incoming bar's completion calls the next step.
void Scene10::swap_bars(std::string_view out, std::string_view in, float seconds,
                        std::string then) {
    move(out, kBarOut).time(seconds).ease(ease::linear);
    move(in, kBarIn).time(seconds).ease(ease::linear).then(self(), std::move(then));
}

void Scene10::rock_range(int first, int last) {
    for (int n = first; n <= last; ++n)
        rock(btn(n));
}

void Scene10::cheer() {
    play("tsk");
    play("strtsk");
}

void Scene10::start() {
    ads(engine()).ShowInterstitial();
    enable_button("up", true);
    enable_button("Down", true);
    for (int n = 1; n <= 3; ++n)
        ready(btn(n));
    rock("Btn4");
    rock("Btn5");
    for (int n = 7; n <= 12; ++n)
        enable_button(btn(n), true);
    enable_button("up2", true);
    for (int n = 13; n <= 15; ++n)
        enable_button(btn(n), true);
}

// Phase 1: wall colour, six options on two pages.

void Scene10::clickDownUp() {
    play("click");
    enable_button("up", false);
    move("GameObject", Vec2{0.04f, 3.47f}).time(1).ease(ease::linear).then(self(), "onComplt1");
}

void Scene10::onComplt1() {
    move("GameObject2", Vec2{1.83f, 2.6f}).time(1).ease(ease::linear);
    for (std::string_view b : {"Down", "Btn4", "Btn5", "Btn6"})
        enable_button(b, true);
}

void Scene10::clickDownD() {
    enable_button("Down", false);
    play("click");
    move("GameObject2", Vec2{1.79f, -2.15f}).time(1).ease(ease::linear).then(self(), "onComplt2");
}

void Scene10::onComplt2() {
    move("GameObject", Vec2{-0.02f, 0.01f}).time(1).ease(ease::linear);
    enable_button("up", true);
}

void Scene10::onComplt23() {
    next_in("nextBar", 1);
    rock("nextBar");
}

void Scene10::clickDownNext() {
    play("click");
    enable_button("nextBar", false);
    // The page buttons and the options leave with the bar.
    parent_to("up", "Bar");
    parent_to("Down", "Bar");
    for (int n = 1; n <= 6; ++n)
        parent_to(btn(n), "Bar");
    swap_bars("Bar", "Bar2", 2, "Move1");
}

// Phase 2: roofs.

void Scene10::Move1() {
    next_out("nextBar", 2);
    rock_range(7, 12);
    cheer();
}

void Scene10::onComplt24() {
    next_in("Next2", 1);
    play("strtsk");
    enable_button("Next2", true);
    play("tsk");
}

void Scene10::clickDownNext2() {
    play("click");
    enable_button("Next2", false);
    swap_bars("Bar2", "Bar3", 1, "onComplt3");
}

// Phase 3: the door, six options on two pages.

// The scene already has the first page's options on "GameObject3", so that a page turned while
// the column rises takes them along; putting them there again changes nothing.
void Scene10::onComplt3() {
    rock_range(13, 15);
    for (int n = 13; n <= 15; ++n)
        parent_to(btn(n), "GameObject3");
    next_out("Next2", 1);
}

void Scene10::clickDownUp2() {
    play("click");
    enable_button("up2", false);
    move("GameObject3", Vec2{-0.04f, 2.86f}).time(1).ease(ease::linear).then(self(), "onComplt4");
}

void Scene10::onComplt4() {
    move("GameObject4", Vec2{4.19f, 1.98f}).time(1).ease(ease::linear);
    for (std::string_view b : {"Down2", "Btn16", "Btn17", "Btn18"})
        enable_button(b, true);
    rock_range(16, 18);
    cheer();
}

void Scene10::clickDownD2() {
    enable_button("Down2", false);
    play("click");
    move("GameObject4", Vec2{4.19f, -1.14f}).time(1).ease(ease::linear).then(self(), "onComplt5");
}

void Scene10::onComplt5() {
    move("GameObject3", Vec2{0, 0.041f}).time(1).ease(ease::linear);
    enable_button("up2", true);
}

void Scene10::onComplt44() {
    next_in("Next2ndLast", 2);
    rock("Next2ndLast");
}

void Scene10::clickDown2ndLast() {
    play("click");
    enable_button("Next2ndLast", false);
    // The options leave with the bar; its page buttons already ride on it.
    for (int n = 13; n <= 18; ++n)
        parent_to(btn(n), "Bar3");
    cheer();
    swap_bars("Bar3", "Bar4", 1, "onComplt6");
}

// Phase 4: borders.

void Scene10::onComplt6() {
    next_out("Next2ndLast", 1);
    rock_range(19, 24);
    cheer();
}

void Scene10::onComp11() {
    next_in("Nxt", 2);
    play("tsk");
    rock("Nxt");
    play("strtsk");
}

void Scene10::clickDownNxt() {
    enable_button("Nxt", false);
    play("click");
    swap_bars("Bar4", "Bar5", 2, "onComplt66");
}

// Phase 5: the front.

void Scene10::onComplt66() {
    next_out("Nxt", 1);
    rock_range(25, 30);
    cheer();
}

void Scene10::End() {
    next_in("NL", 2);
    cheer();
}

void Scene10::clickDownL() {
    play("click");
    enable_button("NL", false);
    move("Bar5", kBarOut).time(1).ease(ease::linear).then(self(), "Enter");
}

// The finale: the sign, then the end buttons.

void Scene10::Enter() { move("NL", kNextOut).time(1).ease(ease::linear).then(self(), "Enter2"); }

void Scene10::Enter2() { fly_in("S", kSignSupply, "AddDrag"); }

void Scene10::AddDrag() { allow_drag<Scene10Drag>("S", kSignSupplyArrow); }

void Scene10::AllCome() {
    play("tsk");
    play("End");
    const struct {
        std::string_view name;
        float x;
    } buttons[] = {{"home", -1.06f}, {"reply", 0.15f}, {"Rate", 1.36f}};
    for (const auto& b : buttons)
        move(b.name, Vec2{b.x, 0.12315f}).time(1).ease(ease::out_elastic);
    for (const auto& b : buttons)
        rock(b.name);
}

void Scene10::clickDownH() {
    play("click");
    load_scene(scene::kTitle);
}

void Scene10::clickDownR() {
    play("click");
    load_scene(scene::kStage1);
}

// The same opener as the title's rate button: only web and store addresses are opened.
void Scene10::clickDownRate() {
    play("click");
    engine().open_url(settings().store_page_or_default());
}

const DragSettings Scene10Drag::kSettings{.controller = "Scene10"};

const std::array<PlacementRule, 1> Scene10Drag::kRules{{
    {.part = "S",
     .arrow_on_press = Vec2{0.07003f, 1.6f},
     .zone = {-1.5f, 0.16f, 0.77f, 1.62f},
     .slot = {0.06f, 0.99887f, 0},
     .order = 8,
     .effects = {fx("tsk"), fx("str2")},
     .step = "AllCome",
     .supply = {kSignSupply.x, kSignSupply.y, 0},
     .arrow_on_release = kSignSupplyArrow},
}};

} // namespace lm::game
