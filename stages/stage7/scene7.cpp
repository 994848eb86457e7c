/*
 * Runs the crane stage as a chain of tweens whose completions call the next step by name, with one
 * test polled in between. The start button brings the crane, the crane brings the arrow buttons,
 * and pressing one starts a hook tween that its release pauses. Meanwhile update() compares the
 * carried roof with its place; once they are near, the crane leaves and the last button comes. The
 * order configure(), awake(), start() matters, because the names must be read before the pointers
 * are looked up and used.
 */
#include "stages/stage7/scene7.h"

#include "engine/content/fields.h"

#include <array>

namespace lm::game {

namespace {

// The steering table: each arrow button moves the hook along one axis of its parent towards
// its limit in one second; presses on "Right" and "Down" are silent, every release clicks.
struct ArrowButton {
    std::string_view name;
    bool click_on_press;
    std::uint8_t axis;
    float limit;
};
// clang-format off
constexpr std::array<ArrowButton, 4> kArrows{{
    {"Left",  true,  axis::X, -2.81f},
    {"Right", false, axis::X,  1.69f},
    {"Up",    true,  axis::Y, -0.55f},
    {"Down",  false, axis::Y, -1.12f},
}};
// clang-format on
constexpr float kSteerTime = 1;
constexpr float kReach = 0.5f; // the carried roof is set when both axes are closer than this

} // namespace

std::span<const Scene7::Step> Scene7::steps() {
    static constexpr Step table[] = {
        {"clickDown", &Scene7::clickDown},   {"BtnCome", &Scene7::BtnCome},
        {"clickDown1", &Scene7::clickDown1}, {"clickDown2", &Scene7::clickDown2},
        {"clickDown3", &Scene7::clickDown3}, {"clickDown4", &Scene7::clickDown4},
        {"clickUp1", &Scene7::clickUp1},     {"clickUp2", &Scene7::clickUp2},
        {"clickUp3", &Scene7::clickUp3},     {"clickUp4", &Scene7::clickUp4},
        {"BtnOut", &Scene7::BtnOut},         {"clickDownNext", &Scene7::clickDownNext},
    };
    return table;
}

void Scene7::configure(const FieldReader& fields) {
    crane_name_ = fields.string("C", crane_name_);
    button_name_ = fields.string("btn", button_name_);
    hook_name_ = fields.string("C3", hook_name_);
}

void Scene7::awake() {
    C = &obj(crane_name_);
    btn = &obj(button_name_);
    C3 = &obj(hook_name_);
}

void Scene7::start() {
    check = true;
    enable_button("btn", true);
    rock("btn");
    for (const ArrowButton& a : kArrows)
        enable_button(a.name, true);
    move(*btn, Vec2{3.09f, -1.155f}).time(1);
}

void Scene7::clickDown() {
    play("click");
    stop_tweens("btn");
    enable_button("btn", false);
    move(*C, Vec2{4.6f, 0.69f}).time(1).then(self(), "BtnCome");
}

void Scene7::BtnCome() {
    move("Left", Vec2{-3.32f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Right", Vec2{-2.252f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Up", Vec2{-2.8f, -0.53f}).time(1).ease(ease::out_elastic);
    move("Down", Vec2{-2.73f, -1.71f}).time(1).ease(ease::out_elastic);
    move(*btn, Vec2{6.05f, -1.155f}).time(1);
}

void Scene7::steer(int button) {
    // Row order matters here: clickDown1 to clickDown4 pass 0 to 3, so moving a row in kArrows
    // changes what a button does.
    const ArrowButton& a = kArrows[static_cast<std::size_t>(button)];
    if (a.click_on_press) play("click");
    // The limit fills both x and y, and the axis picks the one that counts. The time is fixed, so
    // speed depends on the distance left: "Left" from 1.69 to -2.81 covers 4.5 units in its
    // second, but from -0.56 only 2.25.
    engine().tween(*C3, TweenKind::Move, a.axis, {a.limit, a.limit, 0}).time(kSteerTime).local();
    // Undoes the pause that an earlier hold() left on the hook.
    engine().resume_tweens(*C3);
}

void Scene7::hold() {
    play("click");
    engine().pause_tweens(*C3);
}

void Scene7::clickDown1() { steer(0); }
void Scene7::clickDown2() { steer(1); }
void Scene7::clickDown3() { steer(2); }
void Scene7::clickDown4() { steer(3); }
void Scene7::clickUp1() { hold(); }
void Scene7::clickUp2() { hold(); }
void Scene7::clickUp3() { hold(); }
void Scene7::clickUp4() { hold(); }

// The flag is already true before the crane arrives, so the scene must begin with the two roofs at
// least kReach apart on one axis.
void Scene7::update() {
    if (!check) return;
    const Vec3 r = obj("Roof2").position();
    const Vec3 s = obj("roof").position();
    // Both axes must pass: offsets of 0.4 and -0.4 set the roof, while 0.4 and 0.6 do not.
    if (!(r.x > s.x - kReach && r.y > s.y - kReach && r.x < s.x + kReach && r.y < s.y + kReach))
        return;
    hide("roof");
    show("Roof2");
    C3->set_parent(&obj("C2"));
    move(*C, Vec2{10.09f, 0.69f}).time(2).then(self(), "BtnOut");
    play("End");
    play("str2");
    play("tsk");
    // Makes the landing happen once; further frames within reach would restart the crane's move
    // and the sounds.
    check = false;
}

void Scene7::BtnOut() {
    move("Left", Vec2{-8.42f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Right", Vec2{-7.4135f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Up", Vec2{-7.93f, -0.53f}).time(1).ease(ease::out_elastic);
    move("Down", Vec2{-7.414f, -1.14f}).time(1).ease(ease::out_elastic);
    move("Next", Vec2{3.81f, 2.316f}).time(1).ease(ease::out_elastic);
    rock("Next");
}

void Scene7::clickDownNext() {
    play("click");
    load_scene(8);
}

} // namespace lm::game
