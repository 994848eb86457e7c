#pragma once
// The window draws into the engine's boxes.
#include "engine/render/art_box.h"

namespace lm::sdl {

using lm::ArtBox;

} // namespace lm::sdl
