#include "stages/stage1/scene1.h"

#include "core/ads_service.h"
#include "engine/content/fields.h"
#include "engine/sprite/animator.h"

#include <array>
#include <functional>

namespace lm::game {

namespace {
// Where every load lands: the middle of the truck bed (each load's picture sits in its own
// third of the bed, so the three read side by side).
constexpr Vec2 kOnTheBed{0.21f, -1.5f};
constexpr Vec2 kParked{-1.1f, -1.95f};
constexpr Vec2 kGone{-8.224f, -1.9f};
constexpr Vec2 kBirdPerch{-5.14f, 2.7f};
constexpr Vec2 kNextSpot{4.03f, 2.43f};

// What tap n (1 to 4) does before its crane clip; an empty clip is the animator's default.
struct TapMove {
    std::string_view hides;
    std::string_view clip;
    void (Scene1::*then)(SpriteAnimator&, const AnimationClip&);
};
constexpr std::array<TapMove, 4> kTapMoves{{
    {"", "", &Scene1::fn},
    {"", "C1", &Scene1::fn2},
    {"T3", "", &Scene1::fn3},
    {"T2", "", &Scene1::fn4},
}};
} // namespace

std::span<const Scene1::Step> Scene1::steps() {
    static constexpr Step table[] = {
        {"clickDownC", &Scene1::clickDownC},
        {"Through", &Scene1::Through},
        {"com", &Scene1::com},
        {"Prti", &Scene1::Prti},
        {"clickDownN", &Scene1::clickDownN},
    };
    return table;
}

void Scene1::configure(const FieldReader& fields) {
    truck_name_ = fields.string("TKeeper", truck_name_);
}

void Scene1::awake() { TKeeper = &obj(truck_name_); }

void Scene1::start() {
    tap = 0;
    checking = false;
    ads(engine()).HideBanner();
    rock("btn");
    enable_button("btn", true);
    obj("brd").require<SpriteAnimator>().play();
    move("brd", kBirdPerch).time(5).delay(1).ease(ease::linear);
}

void Scene1::clickDownC() {
    ++tap;
    enable_button("btn", false);
    stop_tweens("btn");
    if (tap > static_cast<int>(kTapMoves.size())) return;
    const TapMove& m = kTapMoves[tap - 1];
    play("click");
    if (!m.hides.empty()) hide(m.hides);
    auto& crane = obj("S1").require<SpriteAnimator>();
    if (m.clip.empty())
        crane.play();
    else
        crane.play(m.clip);
    play("Crane");
    // Replaced, not added to: only the latest tap's outcome runs when the clip ends.
    crane.on_completed = std::bind_front(m.then, this);
}

void Scene1::spin_tyres(float to_degrees, float seconds) {
    for (int i = 1; i <= 2; ++i)
        rotate_z("tyre" + std::to_string(i), to_degrees).time(seconds).ease(ease::linear).repeat();
}

void Scene1::fn(SpriteAnimator&, const AnimationClip&) {
    play("TReverse");
    stop("Crane");
    hide("T1");
    move(*TKeeper, kParked).time(2).ease(ease::linear).then(self(), "Through");
    spin_tyres(-1080, 4); // backing in: the wheels turn backwards
}

void Scene1::Through() {
    stop("TReverse");
    stop_tweens("tyre1");
    stop_tweens("tyre2");
    ready("btn");
    log("y");
}

void Scene1::land(std::string_view load, float seconds, std::string then) {
    TweenBuilder tween = move(load, kOnTheBed);
    tween.time(seconds).ease(ease::linear);
    if (!then.empty()) tween.then(self(), std::move(then));
}

void Scene1::fn2(SpriteAnimator&, const AnimationClip&) {
    stop("Crane");
    play("ts");
    play("tsk");
    land("TL", 2, "com");
    show("TL");
    obj("TL").set_parent(TKeeper);
}

void Scene1::fn3(SpriteAnimator&, const AnimationClip&) {
    stop("Crane");
    play("ts2");
    play("tsk");
    show("TL2");
    land("TL2", 1, "com");
    obj("TL2").set_parent(TKeeper);
}

void Scene1::fn4(SpriteAnimator&, const AnimationClip&) {
    stop("Crane");
    play("tsk");
    play("ts3");
    show("TL3");
    land("TL3", 1, "");
    obj("TL3").set_parent(TKeeper); // the truck's sixth child: it leaves next frame
}

void Scene1::com() { ready("btn"); }

void Scene1::update() {
    if (!TKeeper || TKeeper->child_count() != 6 || checking) return;
    play("tsk");
    play("ts");
    move(*TKeeper, kGone).time(2).delay(1).ease(ease::out_elastic).then(self(), "Prti");
    spin_tyres(1080, 2); // driving off: forwards
    play("TBack");
    checking = true;
}

void Scene1::Prti() {
    stop("Crane");
    play("str2");
    stop("TBack");
    play("End");
    move("Next", kNextSpot).time(1).ease(ease::linear);
    rock("Next");
}

void Scene1::clickDownN() {
    play("click");
    load_scene(2);
}

} // namespace lm::game
