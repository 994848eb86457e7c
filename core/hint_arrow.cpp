/*
 * Places, shows and hides the scene object "Arrow". Each showing clears the previous motion, fits
 * the picture into the camera's view and adds a new bobbing effect. Hiding changes only the
 * colour, so the object and its motion stay until the next showing.
 */
#include "core/hint_arrow.h"

#include "core/effects.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>

namespace lm::game {

namespace {
// Brings [lo, lo + size] inside [min, max] by moving it as little as it can.
float inside(float lo, float size, float min, float max) {
    // The lower edge is applied last, so a picture larger than the view lines up with min.
    if (lo + size > max) lo = max - size;
    return std::max(lo, min);
}
} // namespace

Vec2 arrow_in_view(Vec2 at, const Sprite& arrow, Vec2 scale, const Camera& camera) {
    const SpriteDef* def = arrow.def();
    if (!def) return at;
    // A negative scale mirrors the picture, but its extent stays positive.
    const float w = def->size.x * std::abs(scale.x), h = def->size.y * std::abs(scale.y);
    const float left = at.x - def->pivot.x * w, bottom = at.y - def->pivot.y * h;
    const Vec2 c = camera.center;
    const float hw = camera.half_width(), hh = camera.half_height;
    return {inside(left, w, c.x - hw, c.x + hw) + def->pivot.x * w,
            inside(bottom, h, c.y - hh, c.y + hh) + def->pivot.y * h};
}

void down_arrow(Engine& engine, float x, float y, float z) {
    GameObject& arrow = engine.find("Arrow");
    Sprite& sprite = arrow.require<Sprite>();
    sprite.color = {1, 1, 1, 0};
    // A bob left running would keep pulling the arrow towards its old place.
    engine.stop_tweens(arrow);
    if (auto* d = arrow.get<DownArrowEffect>()) arrow.remove(*d);
    if (auto* l = arrow.get<LeftArrowEffect>()) arrow.remove(*l);
    const Vec3 s = arrow.local_scale();
    const Vec2 at = arrow_in_view({x, y}, sprite, {s.x, s.y}, engine.camera());
    arrow.set_position({at.x, at.y, z});
    // Added after the move because the effect takes its low end from the arrow's position.
    arrow.add<DownArrowEffect>();
    sprite.color = {1, 1, 1, 1};
}

void hide_arrow(Engine& engine) { engine.find("Arrow").require<Sprite>().color = kHidden; }

} // namespace lm::game
