/*
 * Reads a hook rope's fields, then on each hang puts the trolley at rail height and scales the
 * rope to reach it.
 */
#include "core/hook_rope.h"

#include "engine/content/fields.h"
#include "engine/engine.h"

#include <algorithm>

namespace lm::game {

void HookRope::configure(const FieldReader& fields) {
    trolley = fields.string("trolley");
    rail = fields.string("rail");
    height = fields.number("height", 0);
    drop = fields.number("drop", 0);
    if (trolley.empty()) fields.fail("trolley", "a hook rope names the trolley it hangs from");
    if (rail.empty()) fields.fail("rail", "a hook rope names the rail its trolley runs on");
}

void HookRope::hang() {
    GameObject& t = engine().find(trolley);
    const Vec3 at = t.position();
    const float rail_y = engine().find(rail).position().y + height;
    t.set_position({at.x, rail_y, at.z});
    GameObject& rope = object();
    // With the rail at 6, a drop of 0.5 and the rope at 2, the length is 3.5. A hook above that
    // point gives 0, never a flipped rope.
    const float length = std::max(0.0f, rail_y - drop - rope.position().y);
    Vec3 s = rope.local_scale();
    s.y = length;
    rope.set_local_scale(s);
}

} // namespace lm::game
