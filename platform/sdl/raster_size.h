#pragma once
// Art is rasterised at a few sizes per octave rather than at every size a scale tween passes
// through: the texture is then drawn slightly scaled down, which costs far less than
// re-rasterising the SVG every frame.
#include <algorithm>
#include <cmath>

namespace lm::sdl {

inline constexpr int kRasterStepsPerOctave = 8; // steps of about 9%
inline constexpr int kMaxRasterPixels = 4096;   // longest side any one raster may have

// The size step whose raster is at least `pixels` wide.
inline int raster_bucket(float pixels) {
    if (!(pixels > 1)) return 0;
    return static_cast<int>(std::ceil(std::log2(pixels) * kRasterStepsPerOctave - 1e-4f));
}

// The raster size of a step, in whole pixels.
inline int bucket_pixels(int bucket) {
    const double exact = std::exp2(static_cast<double>(bucket) / kRasterStepsPerOctave);
    return std::clamp(static_cast<int>(std::ceil(exact - 1e-3)), 1, kMaxRasterPixels);
}

inline int raster_pixels(float pixels) { return bucket_pixels(raster_bucket(pixels)); }

} // namespace lm::sdl
