#pragma once
// The bars beside, or above and below, the view where the output's shape is not the camera's.
#include "engine/render/render_list.h"

namespace lm {

// The sky's top colour, darker: the bars frame the scene without looking part of it.
inline Rgba bar_colour(const Rgba& sky_top) {
    constexpr float kShade = 0.55f;
    return {sky_top.r * kShade, sky_top.g * kShade, sky_top.b * kShade, 1};
}

} // namespace lm
