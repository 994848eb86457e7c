#pragma once
namespace lm {
class ComponentRegistry;
}

namespace lm::game {

// The title scene's and the advertising glue's component types.
void register_frontend(ComponentRegistry& registry);

} // namespace lm::game
