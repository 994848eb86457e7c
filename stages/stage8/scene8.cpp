#include "stages/stage8/scene8.h"

#include "core/hint_arrow.h"
#include "engine/content/fields.h"

#include <array>

namespace lm::game {

namespace {

constexpr Vec2 kSupply{-0.0447f, -0.72f};
// The arrow's tip on the top of the waiting piece (its rim): the upper walls are lower than the
// back wall.
constexpr Vec2 kSupplyArrow{0.04f, -0.2f};
constexpr Vec2 kBackWallArrow{0.04f, 0.38f};

// The steering table: every press clicks and moves the hook along one axis towards the
// button's limit; all but "Down" first put the hook under "Scene8", so that their limits are
// coordinates of "Scene8". Every release clicks and stops the hook.
struct ArrowButton {
    std::string_view name;
    bool to_scene;
    std::uint8_t axis;
    float limit;
    float seconds;
};
// clang-format off
constexpr std::array<ArrowButton, 4> kArrows{{
    {"Left",  true,  axis::X, 0.31f, 1},
    {"Right", true,  axis::X, 4.26f, 1},
    {"Up",    true,  axis::Y, 2.36f, 3},
    {"Down",  false, axis::Y, 0.6f,  3},
}};
// clang-format on
constexpr float kReach = 0.5f; // the carried roof is set when both axes are closer than this
// Where the crane drives off to: its jib (4.3 left of it) and the hook it takes along (up to
// 4.96, the roof being set within kReach of its place) are then past the view's right edge.
constexpr Vec2 kCraneGone{10.7f, 1.61f};

} // namespace

std::span<const Scene8::Step> Scene8::steps() {
    static constexpr Step table[] = {
        {"AddDrag1", &Scene8::AddDrag1},     {"AddDrag2", &Scene8::AddDrag2},
        {"AddDrag3", &Scene8::AddDrag3},     {"UpperW2", &Scene8::UpperW2},
        {"UpperW3", &Scene8::UpperW3},       {"KCome", &Scene8::KCome},
        {"clickDown", &Scene8::clickDown},   {"K2Come", &Scene8::K2Come},
        {"clickDown1", &Scene8::clickDown1}, {"clickDown2", &Scene8::clickDown2},
        {"clickDown3", &Scene8::clickDown3}, {"clickdown4", &Scene8::clickdown4},
        {"clickUp1", &Scene8::clickUp1},     {"clickUp2", &Scene8::clickUp2},
        {"clickUp3", &Scene8::clickUp3},     {"clickUp4", &Scene8::clickUp4},
        {"BtnOut", &Scene8::BtnOut},         {"clickDownNext", &Scene8::clickDownNext},
    };
    return table;
}

void Scene8::configure(const FieldReader& fields) {
    hook_name_ = fields.string("Crane3", hook_name_);
}

void Scene8::awake() { Crane3 = &obj(hook_name_); }

void Scene8::let_drag(std::string_view piece) {
    allow_drag<Scene8Drag>(piece, piece == "backWall" ? kBackWallArrow : kSupplyArrow);
}

// ---------------------------------------------------------------- the walls

void Scene8::start() {
    check = true;
    for (std::string_view b : {"btn", "Left", "Right", "Up", "Down"})
        enable_button(b, true);
    fly_in("upperW1", kSupply, "AddDrag1");
}

void Scene8::AddDrag1() { let_drag("upperW1"); }
void Scene8::AddDrag2() { let_drag("upperW2"); }
void Scene8::AddDrag3() { let_drag("backWall"); }

void Scene8::UpperW2() { fly_in("upperW2", kSupply, "AddDrag2"); }

void Scene8::UpperW3() { fly_in("backWall", kSupply, "AddDrag3"); }

void Scene8::KCome() {
    play("strtsk");
    move("btn", Vec2{2.88f, -0.8655f}).time(1).ease(ease::out_elastic);
}

// ---------------------------------------------------------------- the crane

void Scene8::clickDown() {
    enable_button("btn", false);
    move("Crane", Vec2{4.59f, 1.61f}).time(1).then(self(), "K2Come");
}

void Scene8::K2Come() {
    move("btn", Vec2{-8.42f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Left", Vec2{-3.48f, -0.91f}).time(1).ease(ease::out_elastic);
    move("Right", Vec2{-2.19f, -0.91f}).time(1).ease(ease::out_elastic);
    move("Up", Vec2{-2.86f, -0.25f}).time(1).ease(ease::out_elastic);
    move("Down", Vec2{-2.86f, -1.49f}).time(1).ease(ease::out_elastic);
}

void Scene8::steer(int button) {
    const ArrowButton& a = kArrows[static_cast<std::size_t>(button)];
    play("click");
    if (a.to_scene) Crane3->set_parent(&self());
    engine().tween(*Crane3, TweenKind::Move, a.axis, {a.limit, a.limit, 0}).time(a.seconds).local();
    engine().resume_tweens(*Crane3);
}

void Scene8::hold() {
    play("click");
    engine().pause_tweens(*Crane3);
}

void Scene8::clickDown1() { steer(0); }
void Scene8::clickDown2() { steer(1); }
void Scene8::clickDown3() { steer(2); }
void Scene8::clickdown4() { steer(3); }
void Scene8::clickUp1() { hold(); }
void Scene8::clickUp2() { hold(); }
void Scene8::clickUp3() { hold(); }
void Scene8::clickUp4() { hold(); }

void Scene8::update() {
    if (!check) return;
    const Vec3 r = obj("Roof").position();
    const Vec3 s = obj("Roof2").position();
    if (!(r.x > s.x - kReach && r.y > s.y - kReach && r.x < s.x + kReach && r.y < s.y + kReach))
        return;
    hide("Roof2");
    show("Roof");
    // The arrow buttons go off below, so the release of a button held now never comes: the hook
    // stops here. A move left running would go on in the crane's coordinates and fling it away.
    engine().stop_tweens(*Crane3);
    Crane3->set_parent(&obj("Crane"));
    play("tsk");
    for (const ArrowButton& a : kArrows)
        enable_button(a.name, false);
    move("Crane", kCraneGone).time(2).then(self(), "BtnOut");
    check = false;
}

void Scene8::BtnOut() {
    play("End");
    play("str2");
    move("Left", Vec2{-8.42f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Right", Vec2{-7.4135f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Up", Vec2{-7.93f, -0.53f}).time(1).ease(ease::out_elastic);
    move("Down", Vec2{-7.414f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Next", Vec2{4.19f, 2.1337f}).time(1).ease(ease::out_elastic);
    rock("Next");
}

void Scene8::clickDownNext() {
    play("click");
    load_scene(9);
}

// ---------------------------------------------------------------- the drag rules

const DragSettings Scene8Drag::kSettings{.controller = "Scene8", .depth = -3};

// Every rule shares the supply spot (-0.0447, -0.72); the arrow on release goes back over the
// piece's top. A piece waits over the ground floor's wall; its shadow lifts it off that wall
// until it is placed.

const std::array<PlacementRule, 3> Scene8Drag::kRules = [] {
    // clang-format off
    constexpr SupplyRow rows[] = {
        {"upperW1", {3.34f, 1.06f}, {0.91f, -0.29f, 4.65f, 3.13f}, {2.93f, 1.71f, -3}, 8,
         {fx("ts"), fx("tsk"), hide_fx("upperW1 shadow")}, "UpperW2"},
        {"upperW2", {-2.86f, 1.08f}, {-5.29f, -0.5f, -0.71f, 3.21f}, {-2.99f, 1.73f, -3}, 8,
         {fx("ts2"), fx("tsk"), hide_fx("upperW2 shadow")}, "UpperW3"},
        {"backWall", {-0.16f, 1.9f}, {-4.35f, 0.14f, 3.96f, 2.46f}, {-0.04f, 1.4f, 0}, 7,
         {fx("ts3"), fx("tsk"), hide_fx("backWall shadow")}, "KCome"},
    };
    // clang-format on
    auto rules = rules_from_one_supply(rows, {kSupply.x, kSupply.y, 0}, kSupplyArrow);
    rules[2].arrow_on_release = kBackWallArrow;
    return rules;
}();

} // namespace lm::game
