/*
 * Tests and measures collider boxes through the object's transform, switches sprites by name and
 * reads an object's sorting order.
 */
#include "engine/sprite/sprite.h"

#include "engine/core/world.h"

#include <algorithm>

namespace lm {

// Takes the point into the object's local space, so rotation and scale need no separate handling.
// Edges count as inside, z is ignored, and neither enabled nor trigger is looked at.
bool BoxCollider::contains(Vec3 world_point) const {
    const Vec3 p = object().local_to_world().apply_inverse(world_point);
    return p.x >= box.center.x - box.size.x / 2 && p.x <= box.center.x + box.size.x / 2 &&
           p.y >= box.center.y - box.size.y / 2 && p.y <= box.center.y + box.size.y / 2;
}

// Encloses all four transformed corners, so a rotated box gets larger bounds: a 2 x 2 box turned
// by 45 degrees spans about 2.83 each way.
void BoxCollider::world_bounds(Vec2& min, Vec2& max) const {
    const Affine m = object().local_to_world();
    const float hx = box.size.x / 2, hy = box.size.y / 2;
    const Vec3 corners[4] = {m.apply({box.center.x - hx, box.center.y - hy, 0}),
                             m.apply({box.center.x + hx, box.center.y - hy, 0}),
                             m.apply({box.center.x - hx, box.center.y + hy, 0}),
                             m.apply({box.center.x + hx, box.center.y + hy, 0})};
    min = {corners[0].x, corners[0].y};
    max = min;
    for (const Vec3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
}

void Sprite::set_sprite(std::string_view name) {
    const SpriteDef* next = collection_ ? collection_->find(name) : nullptr;
    if (!next)
        object().world().missing("sprite \"" + std::string(name) + "\" in the collection of \"" +
                                 object().name() + "\"");
    def_ = next;
    // A collider already present keeps its box, even if the new sprite's data differs.
    if (next->collider && !object().get<BoxCollider>()) {
        auto& col = object().add<BoxCollider>();
        col.box = *next->collider;
    }
}

// A Sprite takes precedence when the object also has a SpriteRenderer.
int sorting_order_of(const GameObject& obj) {
    if (const auto* s = obj.get<Sprite>()) return s->order;
    if (const auto* r = obj.get<SpriteRenderer>()) return r->order;
    return 0;
}

} // namespace lm
