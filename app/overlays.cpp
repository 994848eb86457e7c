/*
 * Wires the grown-up check and the ads into the engine by replacing two of its hooks, the web page
 * opener and the pointer claim. A finger event is offered to the check, then to the ads, and
 * reaches the scene only if both decline; drawing goes the opposite way, so what is drawn on top
 * also hears first.
 */
#include "app/overlays.h"

#include "engine/render/build_render_list.h"

namespace lm::app {

Overlays::Overlays(Engine& engine, game::AdRuntime& ads)
    : engine_(engine), ads_(ads), check_(engine.platform().open_url) {
    engine_.platform().open_url = [this](const std::string& url) { check_.request(url); };
    engine_.pointer_claim = [this](Engine::PointerPhase phase, Vec2 world) {
        return take(phase, world);
    };
}

// Both hooks capture this, so the engine must still exist here and must not keep them afterwards.
Overlays::~Overlays() {
    engine_.platform().open_url = nullptr;
    engine_.pointer_claim = nullptr;
}

bool Overlays::take(Engine::PointerPhase phase, Vec2 world) {
    const Camera& c = engine_.camera();
    const ViewCamera view{c.center.x, c.center.y, c.half_height, c.aspect};
    using P = Engine::PointerPhase;
    using CP = game::GrownUpCheck::Phase;
    using AP = game::AdTouchRouter::Phase;
    const CP cp = phase == P::Down ? CP::Down : phase == P::Up ? CP::Up : CP::Move;
    const AP ap = phase == P::Down ? AP::Down : phase == P::Up ? AP::Up : AP::Move;
    return check_.route(cp, world, view, engine_.time()) ||
           ad_touches_.route(ap, world, view, ads_.offline());
}

void Overlays::back() {
    if (!check_.back()) engine_.back_key_released();
}

void Overlays::update() { check_.update(engine_.time()); }

void Overlays::compose(RenderList& out) {
    build_render_list(engine_, out);
    game::add_ad_overlay(ads_.offline().overlay(), out);
    check_.draw(out, engine_.time());
}

} // namespace lm::app
