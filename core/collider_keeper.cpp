/*
 * At start and at every update, gives its object a box collider if it has none.
 */
#include "core/collider_keeper.h"

#include "engine/core/game_object.h"
#include "engine/sprite/sprite.h"

namespace lm::game {

namespace {
std::optional<Box> sprite_box(const GameObject& obj) {
    const Sprite* s = obj.get<Sprite>();
    if (!s || !s->def()) return std::nullopt;
    return s->def()->collider;
}
} // namespace

void ColliderKeeper::start() {
    // Copied now, because the collider may be gone by the time update needs its box.
    if (const auto* col = object().get<BoxCollider>()) first_box_ = col->box;
    update();
}

void ColliderKeeper::update() {
    if (object().get<BoxCollider>()) return;
    std::optional<Box> box = sprite_box(object());
    if (!box) box = first_box_;
    if (!box) return;
    object().add<BoxCollider>().box = *box;
}

} // namespace lm::game
