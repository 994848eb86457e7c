#include "frontend/dim_behind.h"

#include "engine/content/fields.h"
#include "engine/engine.h"
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>

namespace lm::game {

void DimBehind::configure(const FieldReader& f) {
    alpha = f.number("alpha", alpha, {0, 1});
    reach = f.number("reach", reach, {1.5f, 100});
}

void DimBehind::update() {
    const Vec2 centre = engine().camera().center;
    const GameObject* dialog = object().parent();
    const Vec3 at = dialog ? dialog->position() : object().position();
    const float away = std::hypot(at.x - centre.x, at.y - centre.y);
    // Fully dark within a unit of the centre (the dialog's own resting place), clear at reach.
    const float closeness = std::clamp(1 - (away - 1) / (reach - 1), 0.0f, 1.0f);
    object().set_position({centre.x, centre.y, object().position().z});
    if (auto* r = object().get<SpriteRenderer>()) r->color.a = alpha * closeness;
}

} // namespace lm::game
