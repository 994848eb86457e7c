#include "platform/sdl/sky.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bars.h"

namespace lm::sdl {

namespace {

std::uint8_t to_byte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

std::uint32_t to_argb(const Rgba& c) {
    return 0xFF000000u | (std::uint32_t{to_byte(c.r)} << 16) | (std::uint32_t{to_byte(c.g)} << 8) |
           to_byte(c.b);
}

Rgba lerp(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

bool same_colour(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

bool Sky::update(const Rgba& top, const Rgba& bottom, const ViewRect& view) {
    if (!rows_.empty() && w_ == view.w && h_ == view.h && same_colour(top_, top) &&
        same_colour(bottom_, bottom))
        return false;
    rows_.assign(static_cast<std::size_t>(std::max(0, view.h)), 0);
    for (int y = 0; y < view.h; ++y) {
        const float t = view.h > 1 ? static_cast<float>(y) / static_cast<float>(view.h - 1) : 0;
        rows_[static_cast<std::size_t>(y)] = to_argb(lerp(top, bottom, t));
    }
    w_ = view.w;
    h_ = view.h;
    top_ = top;
    bottom_ = bottom;
    return true;
}

void Sky::paint(const Frame& target, const PixelBox& box, const ViewRect& view) const {
    const PixelBox b = intersect(box, {view.x, view.y, view.x + view.w, view.y + view.h});
    for (int y = b.y0; y < b.y1; ++y)
        fill(target, {b.x0, y, b.x1, y + 1}, rows_[static_cast<std::size_t>(y - view.y)]);
}

void Sky::paint_bars(const Frame& target, const ViewRect& view) const {
    const std::uint32_t c = to_argb(bar_colour(top_));
    const int w = target.width, h = target.height;
    if (view.x > 0) fill(target, {0, 0, view.x, h}, c);
    if (view.x + view.w < w) fill(target, {view.x + view.w, 0, w, h}, c);
    if (view.y > 0) fill(target, {0, 0, w, view.y}, c);
    if (view.y + view.h < h) fill(target, {0, view.y + view.h, w, h}, c);
}

void Sky::clear() {
    rows_.clear();
    w_ = h_ = -1;
}

} // namespace lm::sdl
