#include "stages/stage2/string_line.h"

#include "engine/content/fields.h"
#include "engine/core/world.h"
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>

namespace lm::game {

float progress_along(Vec2 from, Vec2 to, Vec2 point) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length2 = dx * dx + dy * dy;
    if (length2 == 0) return 1;
    const float t = ((point.x - from.x) * dx + (point.y - from.y) * dy) / length2;
    return std::clamp(t, 0.0f, 1.0f);
}

void StringLine::configure(const FieldReader& fields) {
    from = fields.vec2("from", from);
    to = fields.vec2("to", to);
}

void StringLine::update() {
    GameObject& line = object();
    const GameObject* carrier = line.parent();
    const Vec3 at = carrier ? carrier->position() : line.position();
    const float t = progress_along(from, to, {at.x, at.y});
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float angle = std::atan2(dy, dx) / kDegToRad;
    line.set_position({from.x, from.y, line.position().z});
    line.set_local_rotation({0, 0, angle - (carrier ? carrier->rotation_z() : 0)});
    auto& renderer = line.require<SpriteRenderer>();
    renderer.size.x = t * std::sqrt(dx * dx + dy * dy);
    // Nothing to draw until the carrier has set off.
    renderer.color.a = renderer.size.x > 0.01f ? 1 : 0;
}

} // namespace lm::game
