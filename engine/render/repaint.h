#pragma once
// Which parts of a kept frame to paint again. Pure geometry.
#include <vector>

#include "engine/render/view.h"

namespace lm {

// Pixels [x0, x1) x [y0, y1); empty when either side is not positive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The view's pixels.
inline PixelBox pixel_box(const ViewRect& v) { return {v.x, v.y, v.x + v.w, v.y + v.h}; }

PixelBox intersect(const PixelBox& a, const PixelBox& b);
PixelBox unite(const PixelBox& a, const PixelBox& b); // the box around both
bool overlap(const PixelBox& a, const PixelBox& b);
bool contains(const PixelBox& outer, const PixelBox& inner);

// Disjoint boxes inside `view` that together cover every dirty box and nothing else, once each
// dirty box is grown out to multiples of `grain` pixels: a few more pixels, far fewer boxes.
// Painting each pixel the same however it is clipped, the window can paint them in any order.
std::vector<PixelBox> repaint_boxes(const std::vector<PixelBox>& dirty, const PixelBox& view,
                                    int grain = 16);

} // namespace lm
