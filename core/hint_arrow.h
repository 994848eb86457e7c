#pragma once
// The hint arrow "Arrow": moved over what to touch next, bobbing.
#include "engine/core/math.h"

namespace lm {
class Camera;
class Engine;
class Sprite;
} // namespace lm

namespace lm::game {

// Moves the arrow to the world point (x, y, z) and restarts its bobbing; shows it. The arrow's
// tip (its picture's pivot) is at the point, unless that would put part of its picture past an
// edge of the view: then it moves in just far enough to be seen whole.
void down_arrow(Engine& engine, float x, float y, float z = 0);
void hide_arrow(Engine& engine);

// Where the arrow's pivot goes for the point `at`: `at` itself, or the nearest place at which
// the arrow's picture (as `arrow` shows it at `scale`) lies whole inside the camera's view.
Vec2 arrow_in_view(Vec2 at, const Sprite& arrow, Vec2 scale, const Camera& camera);

} // namespace lm::game
