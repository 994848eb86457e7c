/*
 * Draws the string between two pegs by stretching a sprite as its carrier moves: start notes where
 * the carrier stands, then update pins, turns and sizes the line.
 */
#include "stages/stage2/string_line.h"

#include "engine/content/fields.h"
#include "engine/core/world.h"
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>

namespace lm::game {

float covered(Vec2 from, Vec2 to, Vec2 start, Vec2 now) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Pegs on one point give no direction, and the division below would be by zero.
    if (length == 0) return 0;
    // The dot product keeps only travel along the side: from (0,0) to (4,0), a move from (1,1) to
    // (3,5) gives 2.
    const float along = ((now.x - start.x) * dx + (now.y - start.y) * dy) / length;
    return std::clamp(along, 0.0f, length);
}

namespace {
Vec2 carrier_at(const GameObject& line) {
    const Vec3 p = line.parent() ? line.parent()->position() : line.position();
    return {p.x, p.y};
}
} // namespace

void StringLine::configure(const FieldReader& fields) {
    from = fields.vec2("from", from);
    to = fields.vec2("to", to);
}

void StringLine::start() {
    carrier_start_ = carrier_at(object());
    update();
}

void StringLine::update() {
    GameObject& line = object();
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float turn = line.parent() ? line.parent()->rotation_z() : 0;
    // A parent's motion and turn would carry the line along, so the peg position is written again
    // and the parent's turn taken off.
    line.set_position({from.x, from.y, line.position().z});
    line.set_local_rotation({0, 0, std::atan2(dy, dx) / kDegToRad - turn});
    auto& renderer = line.require<SpriteRenderer>();
    renderer.size.x = covered(from, to, carrier_start_, carrier_at(line));
    // Nothing to draw until the carrier has set off.
    renderer.color.a = renderer.size.x > 0.01f ? 1 : 0;
}

} // namespace lm::game
