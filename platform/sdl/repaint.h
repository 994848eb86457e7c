#pragma once
// Which parts of a kept frame to paint again. Pure geometry, no SDL.
#include <vector>

namespace lm::sdl {

// Pixels [x0, x1) x [y0, y1); empty when either side is not positive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

PixelBox intersect(const PixelBox& a, const PixelBox& b);
PixelBox unite(const PixelBox& a, const PixelBox& b); // the box around both
bool overlap(const PixelBox& a, const PixelBox& b);
bool contains(const PixelBox& outer, const PixelBox& inner);

// What one drawn item may touch. An exact item is a plain unscaled copy: whatever clips it,
// the pixels it leaves are the same. Any other (scaled, turned) must be drawn whole, since
// clipping it may move its samples.
struct Footprint {
    PixelBox box;
    bool exact = true;
};

// Disjoint boxes inside `view` that cover every dirty box, where each box that touches an
// inexact footprint holds all of it (within the view), so the boxes can be painted in any
// order. Empty when nothing is dirty.
std::vector<PixelBox> repaint_boxes(const std::vector<PixelBox>& dirty,
                                    const std::vector<Footprint>& drawn, const PixelBox& view);

} // namespace lm::sdl
