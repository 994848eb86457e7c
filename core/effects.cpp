#include "core/effects.h"

#include "engine/engine.h"

namespace lm::game {

void DownArrowEffect::start() {
    const Vec3 p = object().position();
    engine().move(object(), Vec3{p.x, p.y - 0.2f, -3}).time(0.5f).ease(ease::out_sine).ping_pong();
}

void LeftArrowEffect::start() {
    const Vec3 p = object().position();
    engine().move(object(), Vec3{p.x + 0.2f, p.y, 0}).time(0.5f).ease(ease::out_sine).ping_pong();
}

void ArrowEffect::start() {
    engine()
        .tween(object(), TweenKind::Scale, axis::X, {0.98f, 1, 1})
        .speed(0.1f)
        .ease(ease::linear)
        .ping_pong();
}

void ButtonEffect::start() {
    Vec3 r = object().local_rotation();
    r.z += 5;
    object().set_local_rotation(r);
    engine().rotate_z(object(), -5).speed(45).ease(ease::linear).ping_pong();
}

Vec3 pointer_world(const Engine& e) {
    const Vec2 p = e.pointer();
    return {p.x, p.y, 0}; // the pointer at screen depth 0 (screenPoint.z)
}

void Drag::on_pointer_down() {
    offset = object().position() - pointer_world(engine());
    if (ActionDownEvent) ActionDownEvent();
}

void Drag::on_pointer_drag() {
    const Vec3 p = pointer_world(engine()) + offset;
    object().set_position({p.x, p.y, 0});
    if (ActionMoveEvent) ActionMoveEvent();
}

void Drag::on_pointer_up() {
    engine().set_cursor_visible(true);
    if (ActionUpEvent) ActionUpEvent();
}

} // namespace lm::game
