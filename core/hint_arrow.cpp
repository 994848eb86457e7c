/*
 * Places and hides the scene's one "Arrow" object, which must carry a Sprite.
 */
#include "core/hint_arrow.h"

#include "core/effects.h"
#include "engine/engine.h"
#include "engine/sprite/sprite.h"

namespace lm::game {

void down_arrow(Engine& engine, float x, float y, float z) {
    GameObject& arrow = engine.find("Arrow");
    Sprite& sprite = arrow.require<Sprite>();
    sprite.color = {1, 1, 1, 0};
    engine.stop_tweens(arrow);
    // Either effect may be left from the previous hint; removing it first keeps repeated calls
    // from stacking effects on the arrow.
    if (auto* d = arrow.get<DownArrowEffect>()) arrow.remove(*d);
    if (auto* l = arrow.get<LeftArrowEffect>()) arrow.remove(*l);
    arrow.set_position({x, y, z});
    arrow.add<DownArrowEffect>();
    sprite.color = {1, 1, 1, 1};
}

void hide_arrow(Engine& engine) { engine.find("Arrow").require<Sprite>().color = kHidden; }

} // namespace lm::game
