#include "stages/stage6/scene6.h"

#include "core/ads_service.h"
#include "core/hint_arrow.h"
#include "engine/content/fields.h"
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cstdio>

namespace lm::game {

namespace {
constexpr float kLayerHeight = 69.23095f;
constexpr float kLayerFull = 131.4293f; // the layer grows while narrower than this
constexpr float kFadeStep = 0.002f;
constexpr int kRoofOverLayer = 9; // over the poured layer (8), under the spread tool (9, later)
constexpr Vec2 kButtonArrow{3.72f, 1.4f};
constexpr Vec2 kToolArrow{1.942f, 0.29844f};
} // namespace

std::span<const Scene6::Step> Scene6::steps() {
    static constexpr Step table[] = {
        {"clickDown", &Scene6::clickDown},   {"stop", &Scene6::stop},
        {"next1", &Scene6::next1},           {"spread", &Scene6::spread},
        {"roofBuild", &Scene6::roofBuild},   {"play", &Scene6::play},
        {"stopLast", &Scene6::stopLast},     {"Last", &Scene6::Last},
        {"clickDownN", &Scene6::clickDownN},
    };
    return table;
}

void Scene6::configure(const FieldReader& fields) {
    R1 = fields.string("R1", R1);
    next = fields.string("next", next);
}

void Scene6::downArrow(float pX, float pY) { down_arrow(engine(), pX, pY); }

void Scene6::set_layer_size(float width) {
    obj("Layr2").require<TiledSprite>().dimensions = {width, kLayerHeight};
}

float Scene6::layer_width() const { return obj("Layr2").require<TiledSprite>().dimensions.x; }

void Scene6::start() {
    ads(engine()).ShowInterstitial();
    ready("btn");
    downArrow(kButtonArrow.x, kButtonArrow.y);
    set_layer_size(0);
}

void Scene6::clickDown() {
    play("click");
    enable_button("btn", false);
    hide_arrow(engine());
    play("MS");
    // Spinning, the button shows the machine runs; this rotation replaces its rocking.
    rotate_z("btn", -1080).time(2).ease(ease::linear).repeat();
    rotate_z("M2", 60).time(4).ease(ease::linear);
    invoke("stop", 4);
}

void Scene6::stop() {
    stop_tweens("btn");
    play("cmt");
    invoke("next1", 7);
    play("tsk");
    play("ts");
    stop("MS");
    run(Animation());
}

// The layer widens one pixel a frame at most, from the machine's side, until it is full.
Sequence Scene6::Animation() {
    co_await wait(1);
    while (layer_width() < kLayerFull) {
        set_layer_size(layer_width() + 1);
        co_await wait(0.001);
    }
}

void Scene6::next1() {
    stop("cmt");
    play("ts");
    play("tsk");
    invoke("spread", 2);
}

void Scene6::spread() { allow_drag<Scene6Drag>("R1", kToolArrow); }

void Scene6::roofBuild() { rotate_z("R1", 60).time(4).ease(ease::linear).then(self(), "play"); }

// The finished roof sets over the poured layer, which goes only once the roof is opaque: the
// slab never looks thinner than the layer it replaces.
void Scene6::play() {
    set_order("roof", kRoofOverLayer);
    play("cmt2");
    run(Animation2());
    run(A());
    invoke("stopLast", 8);
}

// The same as Animation; the layer is full by now, so it ends after its first wait.
Sequence Scene6::Animation2() { return Animation(); }

// The roof fades in, a little more every frame.
Sequence Scene6::A() {
    co_await wait(1);
    char text[32];
    std::snprintf(text, sizeof text, "%g", engine().time());
    log(text);
    while (color("roof").a < 1) {
        // Capped at opaque: 0.002 steps in float land just past 1, and a colour stays in range.
        set_color("roof", {1, 1, 1, std::min(1.0f, color("roof").a + kFadeStep)});
        co_await wait(kFadeStep);
    }
    hide("Layr2");
}

void Scene6::stopLast() {
    stop("cmt2");
    play("tsk");
    play("End");
    play("str2");
    invoke("Last", 3);
}

void Scene6::Last() {
    move(R1, Vec2{-6.66f, -0.759f}).time(3).ease(ease::linear);
    ready(next);
    move(next, Vec2{2.99f, 2.06332f}).time(1).ease(ease::linear);
}

void Scene6::clickDownN() {
    play("click");
    load_scene(7);
}

const DragSettings Scene6Drag::kSettings{.controller = "Scene6"};

const std::array<PlacementRule, 1> Scene6Drag::kRules{{
    {.part = "R1",
     .arrow_on_press = Vec2{-1.1979f, 1.0f}, // on the poured layer, where the tool spreads
     .zone = {-2.74f, -1.73f, 1.16f, 0.88f},
     .slot = {-0.7681f, 0.47808f, 0},
     .order = 9,
     .effects = {fx("tsk")},
     .step = "roofBuild",
     .supply = {2.572f, -0.9446f, 0},
     .arrow_on_release = kToolArrow},
}};

} // namespace lm::game
