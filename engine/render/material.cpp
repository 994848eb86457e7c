/*
 * Keeps one material per name in a map and looks up the name an object draws with, trying its
 * Sprite before its SpriteRenderer.
 */
#include "engine/render/material.h"

#include "engine/core/game_object.h"
#include "engine/sprite/sprite.h"

namespace lm {

// Map nodes don't move, so a returned reference stays valid while other names are added.
Material& Materials::shared(std::string_view name) {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) it = by_name_.emplace(std::string(name), Material{}).first;
    return it->second;
}

const Material* Materials::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &it->second;
}

std::string_view material_of(const GameObject& obj) {
    if (const auto* s = obj.get<Sprite>()) return s->material_name();
    if (const auto* r = obj.get<SpriteRenderer>()) return r->material_name();
    return {};
}

} // namespace lm
