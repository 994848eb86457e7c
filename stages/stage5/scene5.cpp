/*
 * Fills a mixer with four loads, runs it and brings in the button to the next stage. Each load
 * takes the same path: its button brings it to a waiting spot, it becomes draggable, and the rule
 * it is dropped on names the step that tilts it. A 4 s pour follows, then the load leaves and the
 * next button is made ready. Buttons are switched on one at a time, which keeps the loads in
 * order. The sack adds a tap on its top before it can be dragged.
 */
#include "stages/stage5/scene5.h"

#include "core/hint_arrow.h"
#include "engine/content/fields.h"
#include "engine/sprite/animator.h"

namespace lm::game {

namespace {
// A load that is done goes up and out of the view.
constexpr Vec2 kGone{-2, 4.79f};
// Where the tub, the sack and the bucket wait to be dragged ("R1" waits a little further left).
constexpr Vec2 kSupply{-1.75f, -0.25f};
// The rules at the end of the file repeat this point and kSupply as plain numbers, so a change
// here must be made there too.
constexpr Vec2 kR1Supply{-2.3f, 0.332f};
constexpr const char* kFields[6] = {"R1", "tub", "cement", "cb", "buketL", "next"};
} // namespace

std::span<const Scene5::Step> Scene5::steps() {
    static constexpr Step table[] = {
        {"clickDown1", &Scene5::clickDown1},
        {"AddDrag", &Scene5::AddDrag},
        {"move1", &Scene5::move1},
        {"tbP", &Scene5::tbP},
        {"tb", &Scene5::tb},
        {"next1", &Scene5::next1},
        {"clickDown2", &Scene5::clickDown2},
        {"AddDrag2", &Scene5::AddDrag2},
        {"move2", &Scene5::move2},
        {"tb2", &Scene5::tb2},
        {"SSp", &Scene5::SSp},
        {"next2", &Scene5::next2},
        {"clickDown3", &Scene5::clickDown3},
        {"AddDrag3", &Scene5::AddDrag3},
        {"clickDowncB", &Scene5::clickDowncB},
        {"AddDrag4", &Scene5::AddDrag4},
        {"move3", &Scene5::move3},
        {"play1", &Scene5::play1},
        {"next3", &Scene5::next3},
        {"clickDownB", &Scene5::clickDownB},
        {"AddDrag5", &Scene5::AddDrag5},
        {"move4", &Scene5::move4},
        {"play", &Scene5::play},
        {"last", &Scene5::last},
        {"Wlast", &Scene5::Wlast},
        {"clickDownWalv", &Scene5::clickDownWalv},
        {"stop", &Scene5::stop},
        {"clickDownNext", &Scene5::clickDownNext},
    };
    return table;
}

void Scene5::configure(const FieldReader& fields) {
    // The current name is passed as the fallback. This has to run before awake, which looks the
    // objects up by these names.
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        names_[i] = fields.string(kFields[i], names_[i]);
}

void Scene5::awake() {
    // The order must match kFields, since both are read with the same index: entry 4 is "buketL"
    // in each. A swap would bind a pointer to the wrong object.
    GameObject** refs[6] = {&R1, &tub, &cement, &cb, &buketL, &next};
    for (std::size_t i = 0; i < std::size(refs); ++i)
        *refs[i] = &obj(names_[i]);
}

void Scene5::downArrow(float pX, float pY) { down_arrow(engine(), pX, pY); }

void Scene5::tilt(std::string_view load, float degrees, std::string then) {
    rotate_z(load, degrees).time(2).ease(ease::linear).then(self(), std::move(then));
}

void Scene5::leave(GameObject& load, float delay, std::string then) {
    TweenBuilder tween = move(load, kGone);
    tween.time(1).delay(delay).ease(ease::linear);
    // With an empty name no step is hung on the tween; next3 uses this because it readies the next
    // button itself.
    if (!then.empty()) tween.then(self(), std::move(then));
}

void Scene5::bring(GameObject& load, Vec2 to, std::string then) {
    move(load, to).time(1).ease(ease::linear).then(self(), std::move(then));
}

void Scene5::let_drag(std::string_view load, Vec2 arrow) { allow_drag<Scene5Drag>(load, arrow); }

void Scene5::start() {
    // The tub's rule depends on A1, so it has to be down until clickDown2 raises it.
    GameManager::Instance().A1 = false;
    ready("B1");
    // "cb", the top of the sack, is switched off along with the real buttons, as it may be tapped
    // only once the sack has arrived.
    for (const char* button : {"B2", "B3", "M4", "cb", "B4"})
        enable_button(button, false);
}

// Sand: "R1".

void Scene5::clickDown1() {
    stop_tweens("B1");
    play("click");
    bring(*R1, kR1Supply, "AddDrag");
    enable_button("B1", false);
}

void Scene5::AddDrag() { let_drag("R1", {-2.1234f, 1.56f}); }

void Scene5::move1() {
    // From here to the next button takes 8 s: 2 s of tilt, 4 s of pour in tbP, then a 1 s wait and
    // a 1 s flight in leave.
    tilt("R1", -25.11f, "tbP");
    log("g");
}

void Scene5::tbP() {
    play("cmnt4");
    invoke("tb", 4);
}

void Scene5::tb() {
    stop("cmnt4");
    play("tsk");
    play("ts");
    // This must come before leave: stopping the tweens after it would also end the flight that
    // leads to next1, and "B2" would not be made ready.
    stop_tweens("R1");
    hide("Mud");
    hide("Mud2");
    leave(*R1, 1, "next1");
}

void Scene5::next1() { ready("B2"); }

// Gravel: the tub, placed only while A1 is set.

void Scene5::clickDown2() {
    stop_tweens("B2");
    play("click");
    // Raised before the tub sets off, so the flag is up by the time AddDrag2 allows the drag. The
    // other three rules have no flag.
    GameManager::Instance().A1 = true;
    bring(*tub, kSupply, "AddDrag2");
    // The button's rocking ended with its tweens; ButtonEffect does nothing after its start,
    // so switching the button off is all that is left to do.
    enable_button("B2", false);
}

void Scene5::AddDrag2() { let_drag("tub", {-1.72f, 0.8f}); }

void Scene5::move2() {
    tilt("tub", -42, "tb2");
    log("g");
}

void Scene5::tb2() {
    play("tsk");
    // The stones vanish as the pour begins, whereas the sand's "Mud" objects stay until its 4 s
    // are over.
    for (const char* stone : {"con", "con1", "con2", "con3", "con4", "con5", "con6"})
        hide(stone);
    play("ts2");
    invoke("SSp", 4);
}

void Scene5::SSp() {
    // The tub's rule lists "conP" as its drop effect, so it has been on through the 2 s tilt and
    // the 4 s pour.
    stop("conP");
    stop_tweens("tub");
    leave(*tub, 0.5f, "next2");
}

void Scene5::next2() { ready("B3"); }

// Cement: the sack, opened by tapping its top first.

void Scene5::clickDown3() {
    play("click");
    bring(*cement, kSupply, "AddDrag3");
    enable_button("B3", false);
    stop_tweens("B3");
}

void Scene5::AddDrag3() {
    // The sack is not draggable yet. This step only points at its top and makes that tappable; the
    // drag itself is allowed in AddDrag4.
    downArrow(-1.2452f, 1.092f);
    enable_button("cb", true);
}

void Scene5::clickDowncB() {
    play("click");
    enable_button("cb", false);
    // The top comes off the sack for good: were it still the sack's child, the sack's tilt
    // would swing it from above the view back into sight.
    cb->set_parent(nullptr);
    // AddDrag4 hangs on this flight, so the sack can be dragged only after its top has been gone
    // for the full second.
    move(*cb, kGone).time(1).ease(ease::linear).then(self(), "AddDrag4");
}

void Scene5::AddDrag4() { let_drag("cement", {-1.77f, 1.35f}); }

void Scene5::move3() { tilt("cement", -70, "play1"); }

void Scene5::play1() {
    play("cmd");
    invoke("next3", 4);
}

void Scene5::next3() {
    leave(*cement, 0.5f);
    stop("cmd");
    play("tsk");
    play("ts3");
    // Nothing waits for the sack here: "B4" is ready at once, half a second before the sack starts
    // to leave.
    ready("B4");
}

// Water: the bucket.

void Scene5::clickDownB() {
    play("click");
    bring(*buketL, kSupply, "AddDrag5");
    enable_button("B4", false);
    stop_tweens("B4");
}

void Scene5::AddDrag5() { let_drag("buketL", {-1.72f, 0.8f}); }

void Scene5::move4() { tilt("buketL", -59.19f, "play"); }

// This is the step named "play" that move4 asks for. The calls with a name inside it are a
// different overload; stop below is paired in the same way.
void Scene5::play() {
    play("wtrP");
    play("wtr");
    hide("water");
    invoke("last", 4);
}

void Scene5::last() {
    stop("wtr");
    // The mixer's switch comes 3 s from here, after a 2 s wait and a 1 s flight.
    leave(*buketL, 2, "Wlast");
    play("tsk");
    stop("wtrP");
    play("ts4");
}

// The mixer run.

void Scene5::Wlast() {
    downArrow(3.44f, 0.44916f);
    ready("M4");
}

void Scene5::clickDownWalv() {
    play("click");
    enable_button("M4", false);
    hide_arrow(engine());
    obj("M3").require<SpriteAnimator>().play();
    play("MachinS");
    // Replaces the rocking rotation of the switch's ButtonEffect.
    rotate_z("M4", -1080).time(2).ease(ease::linear).repeat();
    // The switch makes three turns (1080 degrees) every 2 s and repeats with no end of its own, so
    // it turns six times before stop halts it.
    invoke("stop", 4);
}

void Scene5::stop() {
    // Ends the repeating rotation, which would otherwise go on while the next button comes in.
    stop_tweens("M4");
    obj("M3").require<SpriteAnimator>().stop();
    stop("MachinS");
    move(*next, Vec2{3.0044f, 1.942f}).time(1).ease(ease::linear);
    rock("next");
    play("End");
    play("str2");
}

void Scene5::clickDownNext() {
    play("click");
    load_scene(6);
}

const DragSettings Scene5Drag::kSettings{.controller = "Scene5"};

// Every load is dropped onto the one mixer; the press points the arrow at its mouth. No sound
// plays on a drop.
const std::array<PlacementRule, 4> Scene5Drag::kRules = [] {
    constexpr Zone kMixer{-0.26f, -1.76f, 3.92f, 1.18f};
    constexpr Vec2 kMouth{1.49f, 0.75968f};
    // Holds what differs from load to load; the zone and the mouth are the same for all and are
    // filled in by the loop.
    struct Row {
        std::string_view part;
        Flag flag;
        Vec3 slot;
        int order;
        std::array<Effect, 8> effects;
        std::string_view step;
        Vec3 supply;
        Vec2 release;
    };
    // clang-format off
    const Row rows[] = {
        {"R1",     nullptr,           {0.43f, 1.33f, 0},       9, {},            "move1",
         {-2.3f, 0.332f, 0},  {-2.1234f, 1.56f}},
        {"tub",    &GameManager::A1,  {0.44939f, 0.5876f, 0},  9, {fx("conP")},  "move2",
         {-1.75f, -0.25f, 0}, {-1.72f, 0.8f}},
        {"cement", nullptr,           {0.236f, 0.35535f, 0},  14, {},            "move3",
         {-1.75f, -0.25f, 0}, {-1.77f, 1.35f}},
        {"buketL", nullptr,           {0.6f, 0.02348f, 0},    55, {},            "move4",
         {-1.75f, -0.25f, 0}, {-1.72f, 0.8f}},
    };
    // clang-format on
    std::array<PlacementRule, 4> out{};
    // The count comes from the array type, not from rows: a fifth load needs a new row and a
    // larger size both here and in the declaration of kRules.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Row& r = rows[i];
        out[i] = PlacementRule{.part = r.part,
                               .flag = r.flag,
                               .arrow_on_press = kMouth,
                               .zone = kMixer,
                               .slot = r.slot,
                               .order = r.order,
                               .effects = r.effects,
                               .step = r.step,
                               .supply = r.supply,
                               .arrow_on_release = r.release};
    }
    return out;
}();

} // namespace lm::game
