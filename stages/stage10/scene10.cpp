/*
 * Runs a scene that dresses a house in five phases of six options each, then has a sign dragged
 * into place and brings in three end buttons. configure() checks the scene's data and fills the
 * sprite names, phases, positions and sign rule that the steps read later. A tapped option goes to
 * pick(), which changes its phase's targets and, for one option per phase, schedules the step
 * named in the data. From there control passes by step name: a finished tween calls the next step,
 * and a tap on a next button swaps the bars. Page and next buttons are disabled by the tap that
 * starts their move.
 */
#include "stages/stage10/scene10.h"

#include "core/ads_service.h"
#include "core/game_settings.h"
#include "core/hint_arrow.h"
#include "core/scene_order.h"
#include "engine/content/fields.h"

#include <array>
#include <string>

namespace lm::game {

namespace {
std::string btn(int n) { return "Btn" + std::to_string(n); }
} // namespace

// The step table holds plain member functions without arguments, so the option number travels as a
// template argument: clickDown<7> is the step that calls pick(7).
template <int N> void Scene10::clickDown() { pick(N); }

std::span<const Scene10::Step> Scene10::steps() {
    // Scene data and tweens refer to steps by these names, so renaming one here breaks whatever
    // names it. is_step() compares the exact spelling, and the lower-case d of "clickdown15" is
    // part of that name. The table is static because the returned span points into it.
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

// ---------------------------------------------------------------- what the scene gives

namespace {
Vec2 needed_point(const FieldReader& f, std::string_view key) {
    // The fallback below is the origin, a valid position, so a missing key has to be caught before
    // the read or the object would quietly go to (0, 0).
    if (!f.has(key)) f.fail(key, "missing");
    return f.vec2(key, {});
}
std::string needed_name(const FieldReader& f, std::string_view key) {
    const std::string s = f.string(key);
    // An absent name and an empty one are refused alike.
    if (s.empty()) f.fail(key, "missing");
    return s;
}
bool is_step(std::string_view name) {
    for (const Scene10::Step& s : Scene10::steps())
        if (s.name == name) return true;
    return false;
}
} // namespace

void Scene10::configure(const FieldReader& fields) {
    const std::vector<std::string> options = fields.strings("options");
    // The loop below runs over the list's own length, so this check is what keeps it inside
    // option_sprites_. It also gives all the options a sprite for pick() to index: option 30 reads
    // entry 29.
    if (options.size() != option_sprites_.size()) fields.fail("options", "expected 30 names");
    for (std::size_t i = 0; i < options.size(); ++i)
        option_sprites_[i] = options[i];

    for (std::size_t p = 0; p < phases_.size(); ++p) {
        const std::string key = "phase" + std::to_string(p + 1);
        if (!fields.has(key)) fields.fail(key, "missing");
        const FieldReader f = fields.child(key);
        Phase& phase = phases_[p];
        phase.targets = f.strings("targets");
        if (phase.targets.empty() || phase.targets.size() > 2)
            f.fail("targets", "expected one or two names");
        // Phase p, counted from 0, owns options p * 6 + 1 to p * 6 + 6: the third phase (p = 2)
        // has 13 to 18. pick() makes the same division in reverse, so the two must change
        // together.
        const int first = static_cast<int>(p) * 6 + 1;
        // A missing "advancing" reads as 0, which lies below the first phase's lowest option, so
        // the range check refuses it too.
        phase.advancing = f.integer("advancing", 0);
        if (phase.advancing < first || phase.advancing > first + 5)
            f.fail("advancing", "expected one of this phase's options");
        phase.delayed_step = needed_name(f, "then");
        // The step is looked up while the scene loads, so a misspelled name shows up here and not
        // when a player taps the advancing option.
        if (!is_step(phase.delayed_step)) f.fail("then", "no such step");
    }

    // These four points are shared: Bar2 to Bar5 come in at the same place, all five bars leave to
    // the same place, and the five next buttons share their two points as well.
    at_.bar_in = needed_point(fields, "bar_in");
    at_.bar_out = needed_point(fields, "bar_out");
    at_.next_in = needed_point(fields, "next_in");
    at_.next_out = needed_point(fields, "next_out");
    // Pages 1 and 2 are the halves of phase 1, pages 3 and 4 those of phase 3. An odd page leaves
    // to its "up" point and returns to "back"; an even page comes to "in" and leaves to "out".
    const FieldReader pages = fields.child("pages");
    at_.page1_up = needed_point(pages, "GameObject up");
    at_.page1_back = needed_point(pages, "GameObject back");
    at_.page2_in = needed_point(pages, "GameObject2 in");
    at_.page2_out = needed_point(pages, "GameObject2 out");
    at_.page3_up = needed_point(pages, "GameObject3 up");
    at_.page3_back = needed_point(pages, "GameObject3 back");
    at_.page4_in = needed_point(pages, "GameObject4 in");
    at_.page4_out = needed_point(pages, "GameObject4 out");
    const FieldReader ends = fields.child("end_buttons");
    at_.end_buttons = {needed_point(ends, "home"), needed_point(ends, "reply"),
                       needed_point(ends, "Rate")};

    const FieldReader house = fields.child("house_shown");
    at_.house_shown = needed_point(house, "position");
    // The fallback of 1 would pass for a real scale and hide a missing field, so its presence is
    // checked first.
    if (!house.has("scale")) house.fail("scale", "missing");
    at_.house_shown_scale = house.number("scale", 1, {0.1f, 1});

    const FieldReader sign = fields.child("sign");
    at_.sign_supply = needed_point(sign, "supply");
    at_.sign_arrow = needed_point(sign, "arrow");
    const Vec2 lo = needed_point(sign, "zone_min"), hi = needed_point(sign, "zone_max");
    // Both axes must be strictly ordered, so a zone without width or height is refused along with
    // a reversed one.
    if (!(lo.x < hi.x && lo.y < hi.y))
        sign.fail("zone_max", "expected above and right of zone_min");
    const Vec2 slot = needed_point(sign, "slot");
    // Built after sign_supply and sign_arrow are read, since it copies both. The rule is also the
    // link to the finale: no method here schedules AllCome, which is reached through the step
    // named in it.
    sign_rule_[0] = PlacementRule{.part = "S",
                                  .arrow_on_press = needed_point(sign, "arrow_on_press"),
                                  .zone = {lo.x, lo.y, hi.x, hi.y},
                                  .slot = {slot.x, slot.y, 0},
                                  .order = 8,
                                  .effects = {fx("tsk"), fx("str2")},
                                  .step = "AllCome",
                                  .supply = {at_.sign_supply.x, at_.sign_supply.y, 0},
                                  .arrow_on_release = at_.sign_arrow,
                                  .parent_to = "House"}; // it stays on the house from now on
}

// ---------------------------------------------------------------- the steps

void Scene10::pick(int option) {
    // Options count from 1, hence the subtraction before dividing: option 6 gives 5 / 6 = 0, the
    // first phase, and option 7 gives 6 / 6 = 1, the second. The phase comes from the number
    // alone, not from which bar is showing.
    const Phase& phase = phases_[static_cast<std::size_t>(option - 1) / 6];
    play("click");
    for (const std::string& target : phase.targets)
        set_sprite(target, option_sprites_[static_cast<std::size_t>(option - 1)]);
    // The other five options change the picture and leave the phase where it is. The half second
    // lets the new sprite be seen before the step runs.
    if (option == phase.advancing) invoke(phase.delayed_step, 0.5);
}

void Scene10::next_in(std::string_view button, float seconds) {
    move(button, at_.next_in).time(seconds).ease(ease::linear);
}

void Scene10::next_out(std::string_view button, float seconds) {
    move(button, at_.next_out).time(seconds).ease(ease::linear);
}

// The two tweens run together; only the incoming bar's completion calls the next step.
void Scene10::swap_bars(std::string_view out, std::string_view in, float seconds,
                        std::string then) {
    // Both tweens take the same time, so the new bar is in place when the old one is out, and the
    // step named in `then` can count on that.
    move(out, at_.bar_out).time(seconds).ease(ease::linear);
    move(in, at_.bar_in).time(seconds).ease(ease::linear).then(self(), std::move(then));
}

// Both ends are included: rock_range(7, 12) rocks the six buttons Btn7 to Btn12.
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
    // Phase 2's options and the first page of phase 3 are enabled here already, long before their
    // bars come in, so Move1 and onComplt3 have only to rock them.
    for (int n = 7; n <= 12; ++n)
        enable_button(btn(n), true);
    enable_button("up2", true);
    for (int n = 13; n <= 15; ++n)
        enable_button(btn(n), true);
}

// Phase 1: wall colour, six options on two pages.

void Scene10::clickDownUp() {
    play("click");
    // "up" stays disabled until onComplt2 has sent the first page back, so a second tap cannot
    // start the same page turn again.
    enable_button("up", false);
    move("GameObject", at_.page1_up).time(1).ease(ease::linear).then(self(), "onComplt1");
}

void Scene10::onComplt1() {
    // Runs when the first page has finished leaving, so the second does not cross it on the way
    // in.
    move("GameObject2", at_.page2_in).time(1).ease(ease::linear);
    for (std::string_view b : {"Down", "Btn4", "Btn5", "Btn6"})
        enable_button(b, true);
}

void Scene10::clickDownD() {
    enable_button("Down", false);
    play("click");
    move("GameObject2", at_.page2_out).time(1).ease(ease::linear).then(self(), "onComplt2");
}

void Scene10::onComplt2() {
    move("GameObject", at_.page1_back).time(1).ease(ease::linear);
    enable_button("up", true);
}

// No method here schedules this step; like onComplt24, onComplt44, onComp11 and End it is reached
// by name, as a phase's "then" field does after its advancing option is tapped.
void Scene10::onComplt23() {
    next_in("nextBar", 1);
    rock("nextBar");
}

void Scene10::clickDownNext() {
    play("click");
    enable_button("nextBar", false);
    // The page buttons and the options leave with the bar.
    parent_to("up", "Bar");
    // The buttons must be on the bar before swap_bars starts moving it, or they would stay behind.
    parent_to("Down", "Bar");
    for (int n = 1; n <= 6; ++n)
        parent_to(btn(n), "Bar");
    swap_bars("Bar", "Bar2", 2, "Move1");
}

// Phase 2: roofs.

void Scene10::Move1() {
    // The used button stays until the new bar has arrived: the swap takes 2 seconds and this move
    // 2 more, so nextBar is out about 4 seconds after its tap.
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
    move("GameObject3", at_.page3_up).time(1).ease(ease::linear).then(self(), "onComplt4");
}

void Scene10::onComplt4() {
    move("GameObject4", at_.page4_in).time(1).ease(ease::linear);
    // Unlike options 13 to 15, these were not enabled in start(); they become tappable when their
    // page is first turned to.
    for (std::string_view b : {"Down2", "Btn16", "Btn17", "Btn18"})
        enable_button(b, true);
    rock_range(16, 18);
    cheer();
}

void Scene10::clickDownD2() {
    enable_button("Down2", false);
    play("click");
    move("GameObject4", at_.page4_out).time(1).ease(ease::linear).then(self(), "onComplt5");
}

void Scene10::onComplt5() {
    move("GameObject3", at_.page3_back).time(1).ease(ease::linear);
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
    // Started after the options have changed parent. For Btn13 to Btn15 that also undoes
    // onComplt3, which had put them on "GameObject3".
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
    // No bar follows the fifth, so this is a plain move and not swap_bars.
    move("Bar5", at_.bar_out).time(1).ease(ease::linear).then(self(), "Enter");
}

// The finale: the sign, then the end buttons.

void Scene10::Enter() {
    // Written out because next_out() takes no step to run at the end. The bar leaves for 1 second,
    // then this button for 1 more, so the sign starts to fly in about 2 seconds after the tap.
    move("NL", at_.next_out).time(1).ease(ease::linear).then(self(), "Enter2");
}

// The sign flies to the same point its placement rule holds as its supply. Dragging is allowed by
// the step that follows the flight, so the sign cannot be picked up on its way in.
void Scene10::Enter2() { fly_in("S", at_.sign_supply, "AddDrag"); }

void Scene10::AddDrag() { allow_drag<Scene10Drag>("S", at_.sign_arrow); }

// The end buttons come in over the middle of the view; the house, with its sign, makes room
// for them, so that it is seen whole beside them.
void Scene10::AllCome() {
    play("tsk");
    play("End");
    const float s = at_.house_shown_scale;
    // Move and scale share their duration and easing, so the house shrinks in step with its
    // travel.
    move("House", at_.house_shown).time(1).ease(ease::out_sine);
    scale("House", Vec2{s, s}).time(1).ease(ease::out_sine);
    // Paired by index with at_.end_buttons, which configure() fills as home, reply, Rate.
    // Reordering one list without the other sends buttons to each other's places.
    constexpr std::array<std::string_view, 3> buttons{"home", "reply", "Rate"};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        move(buttons[i], at_.end_buttons[i]).time(1).ease(ease::out_elastic);
    for (std::string_view b : buttons)
        rock(b);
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

// Without its controller (a scene file that puts one elsewhere) it places nothing.
std::span<const PlacementRule> Scene10Drag::rules() const {
    // The rules are looked up on each call and not stored in the drag. An object of that name
    // without a Scene10 component ends in the same empty span as no object at all.
    const GameObject* controller = engine().try_find(kSettings.controller);
    const Scene10* scene10 = controller ? controller->get<Scene10>() : nullptr;
    return scene10 ? scene10->sign_rules() : std::span<const PlacementRule>{};
}

} // namespace lm::game
