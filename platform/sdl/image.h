#pragma once
// The window's pictures are the engine's plain ones.
#include "engine/render/image.h"

namespace lm::sdl {

using lm::alpha_of;
using lm::blue_of;
using lm::green_of;
using lm::Image;
using lm::red_of;

} // namespace lm::sdl
