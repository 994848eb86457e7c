#pragma once
// The hint arrow "Arrow": moved over what to touch next, bobbing.
namespace lm {
class Engine;
}

namespace lm::game {

// Moves the arrow to the world point (x, y, z) and restarts its bobbing; shows it.
void down_arrow(Engine& engine, float x, float y, float z = 0);
void hide_arrow(Engine& engine);

} // namespace lm::game
