/*
 * Keeps one opaque colour per view row, so that painting the sky is a plain fill of each row and
 * the gradient is worked out only when the view's size or the colours change. update() has to come
 * before paint(), with the same view height, because paint() looks its rows up in that table. The
 * bars do not use the table: their colours come from the render list.
 */
#include "platform/sdl/sky.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/render/bars.h"

namespace lm::sdl {

bool Sky::update(const Rgba& top, const Rgba& bottom, const ViewRect& view) {
    // The view's position is not compared, as rows are counted from its top; a new width leaves
    // the row colours alone but still has to report a change.
    if (!rows_.empty() && w_ == view.w && h_ == view.h && top_ == top && bottom_ == bottom)
        return false;
    rows_.assign(static_cast<std::size_t>(std::max(0, view.h)), 0);
    for (int y = 0; y < view.h; ++y) {
        rows_[static_cast<std::size_t>(y)] = opaque_pixel(sky_row(top, bottom, y, view.h));
    }
    w_ = view.w;
    h_ = view.h;
    top_ = top;
    bottom_ = bottom;
    return true;
}

void Sky::paint(const Frame& target, const PixelBox& box, const ViewRect& view) const {
    // Clipping to the view also keeps the row index in range: with view.y at 60, frame row 60
    // reads entry 0.
    const PixelBox b = intersect(box, pixel_box(view));
    for (int y = b.y0; y < b.y1; ++y)
        fill(target, {b.x0, y, b.x1, y + 1}, rows_[static_cast<std::size_t>(y - view.y)]);
}

// Each bar pixel is the colour carried on at its row, faded by how far out it lies.
void Sky::paint_bars(const Frame& target, const RenderList& list, const ViewTransform& t) const {
    const ViewRect& view = t.view;
    const int w = target.width, h = target.height;
    const std::vector<int> ground = ground_rows(list, t);
    auto shade = [](const Rgba& c, float f) {
        return opaque_pixel({c.r * f, c.g * f, c.b * f, 1});
    };
    // Beside the view: a colour per row, a fade per column.
    for (const auto& [x0, x1, outward] : {std::tuple{0, view.x, -1}, {view.x + view.w, w, 1}}) {
        if (x1 <= x0) continue;
        std::vector<float> fade(static_cast<std::size_t>(x1 - x0));
        // The distance counts outwards from the view's edge: in a left bar 100 wide, column 99 is
        // at 0 and column 0 at 99, while a right bar starts at 0 in its first column.
        for (int x = x0; x < x1; ++x)
            fade[static_cast<std::size_t>(x - x0)] =
                bar_fade(outward > 0 ? x - x0 : x1 - 1 - x, x1 - x0);
        for (int y = 0; y < h; ++y) {
            const Rgba c = carried_colour(list, view, ground, y);
            std::uint32_t* row = target.row(y);
            for (int x = x0; x < x1; ++x)
                row[x] = shade(c, fade[static_cast<std::size_t>(x - x0)]);
        }
    }
    // Above and below it: one colour each, a fade per row.
    for (const auto& [y0, y1, outward] : {std::tuple{0, view.y, -1}, {view.y + view.h, h, 1}}) {
        if (y1 <= y0) continue;
        for (int y = y0; y < y1; ++y) {
            const float f = bar_fade(outward > 0 ? y - y0 : y1 - 1 - y, y1 - y0);
            fill(target, {0, y, w, y + 1}, shade(carried_colour(list, view, ground, y), f));
        }
    }
}

void Sky::clear() {
    // An empty table makes the next update() rebuild and return true even for the same view and
    // colours.
    rows_.clear();
    w_ = h_ = -1;
}

} // namespace lm::sdl
