#pragma once
// The sparks of particle bursts, drawn once in white so colour and fading come from the
// picture's tint.
#include "platform/sdl/image.h"

namespace lm::sdl {

enum class ParticleShape { Dot = 0, Star = 1 };

// A size x size picture of the shape, centred, with a soft edge; a star turned clockwise.
Image make_particle_image(ParticleShape shape, int size, float angle_cw_deg = 0);

} // namespace lm::sdl
