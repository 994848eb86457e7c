#pragma once
namespace lm {
class ComponentRegistry;
}
namespace lm::game {
// Makes the core's components known to scene files by type name.
void register_core(ComponentRegistry& registry);
} // namespace lm::game
