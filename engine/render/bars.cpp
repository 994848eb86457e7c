/*
 * Computes sky and bar colours from the values passed in and keeps no state. carried_colour pairs
 * the rows from ground_rows with the ground bands by index, so both need the same render list.
 */
#include "engine/render/bars.h"

#include <algorithm>
#include <cmath>

namespace lm {

Rgba sky_row(const Rgba& top, const Rgba& bottom, int row, int rows) {
    // A single row has no span to divide by, so it takes the top colour.
    const float t = rows > 1 ? static_cast<float>(row) / static_cast<float>(rows - 1) : 0;
    return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
            top.b + (bottom.b - top.b) * t, 1};
}

Rgba bar_colour(const Rgba& sky_top) {
    return {sky_top.r * kBarShade, sky_top.g * kBarShade, sky_top.b * kBarShade, 1};
}

std::vector<int> ground_rows(const RenderList& list, const ViewTransform& t) {
    std::vector<int> rows;
    for (const GroundBand& band : list.ground) {
        const int y = static_cast<int>(std::lround(t.to_pixel(0, band.top).y));
        rows.push_back(std::clamp(y, t.view.y, t.view.y + t.view.h));
    }
    return rows;
}

Rgba carried_colour(const RenderList& list, const ViewRect& view, const std::vector<int>& rows,
                    int y) {
    if (y < view.y) return sky_row(list.sky_top, list.sky_bottom, 0, view.h);
    if (y >= view.y + view.h)
        return list.ground.empty() ? sky_row(list.sky_top, list.sky_bottom, view.h - 1, view.h)
                                   : list.ground.back().colour;
    // Counts the bands starting at or above y: rows 300 and 340 with y = 320 give 1, the first
    // band's colour.
    std::size_t band = 0;
    while (band < rows.size() && rows[band] <= y)
        ++band;
    if (band == 0) return sky_row(list.sky_top, list.sky_bottom, y - view.y, view.h);
    return list.ground[band - 1].colour;
}

float bar_fade(int d, int width) {
    if (width <= 0) return 1;
    // With width 10, d = 0 gives t = 0.05, which keeps 0.9775 of the colour.
    const float t = (static_cast<float>(d) + 0.5f) / static_cast<float>(width);
    return 1 - (1 - kBarShade) * std::clamp(t, 0.0f, 1.0f);
}

} // namespace lm
