#pragma once
// The sparks of particle bursts, the same in every backend: one SVG picture per shape, drawn in
// white so that colour and fading come from the tint, at the spark's size in whole pixels.
#include <algorithm>
#include <cmath>

namespace lm {

inline constexpr int kLargestSpark = 512; // pixels across

// The picture of a DrawParticle's shape (0 dot, 1 star), as an art path.
inline const char* spark_art(int shape) {
    return shape == 1 ? "art/effects/spark_star.svg" : "art/effects/spark_dot.svg";
}

// The raster a spark of this diameter (in output pixels) is drawn from: small pictures are
// drawn at their own size, as plain copies, rather than scaled.
inline int spark_pixels(float diameter) {
    return std::clamp(static_cast<int>(std::lround(diameter)), 1, kLargestSpark);
}

} // namespace lm
