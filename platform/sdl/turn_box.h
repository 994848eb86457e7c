#pragma once
// Rasters drawn already turned, for the window's painter, which turns pictures slowly.
#include <cmath>
#include <numbers>

#include "platform/sdl/affine.h"

namespace lm::sdl {

// A box drawn already mirrored and turned, for renderers that turn pictures slowly: the size of
// the raster that holds it, centred, and the map from the upright box into that raster.
struct TurnedBox {
    int w = 0, h = 0;
    Affine box_to_raster;
};

inline TurnedBox turn_box(int box_w, int box_h, float angle_cw_deg, bool flip_x, bool flip_y) {
    const double a = angle_cw_deg * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double fx = flip_x ? -1 : 1, fy = flip_y ? -1 : 1;
    TurnedBox t;
    // Bounds of the turned box; the small slack keeps exact right angles from gaining a pixel.
    t.w = static_cast<int>(std::ceil(std::fabs(c) * box_w + std::fabs(s) * box_h - 1e-3));
    t.h = static_cast<int>(std::ceil(std::fabs(s) * box_w + std::fabs(c) * box_h - 1e-3));
    // Mirror about the box's centre, turn clockwise (y points down), centre in the raster.
    const double hw = box_w / 2.0, hh = box_h / 2.0;
    t.box_to_raster = {c * fx,
                       s * fx,
                       -s * fy,
                       c * fy,
                       t.w / 2.0 - c * fx * hw + s * fy * hh,
                       t.h / 2.0 - s * fx * hw - c * fy * hh};
    return t;
}

} // namespace lm::sdl
