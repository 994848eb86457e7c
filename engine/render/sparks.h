#pragma once
// The sparks of particle bursts, the same in every backend: one SVG picture per shape, drawn in
// white so that colour and fading come from the tint, at the spark's size in whole pixels.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/render_list.h"
#include "engine/render/sprite_placement.h"
#include "engine/render/view.h"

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

// A spark as every backend draws it.
struct PixelSpark {
    int shape = 0;          // 0 dot, 1 star
    float diameter = 0;     // in output pixels
    int pixels = 1;         // its raster's side: spark_pixels(diameter)
    PixelPoint centre;      // in output pixels
    float angle_cw_deg = 0; // a star's turn, clockwise on the y-down screen; a dot's is 0
};

// Nothing when the spark does not show: fully transparent, or smaller than kSmallestDrawn.
inline std::optional<PixelSpark> place_spark(const DrawParticle& d, const ViewTransform& t) {
    if (!(d.color.a > 0)) return std::nullopt;
    PixelSpark s;
    s.diameter = d.size * t.pixels_per_unit;
    if (s.diameter < kSmallestDrawn) return std::nullopt;
    s.shape = d.shape == 1 ? 1 : 0;
    s.pixels = spark_pixels(s.diameter);
    s.centre = t.to_pixel(d.x, d.y);
    s.angle_cw_deg = s.shape == 1 ? -d.rotation_deg : 0;
    return s;
}

} // namespace lm
