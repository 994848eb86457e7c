#pragma once
namespace lm {
class ComponentRegistry;
}
namespace lm::game {
// Makes every stage's components known to scene files by type name.
void register_stages(ComponentRegistry& registry);
} // namespace lm::game
