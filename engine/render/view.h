#pragma once
// Where the camera's fixed-aspect view sits in a window of any shape, and how world units and
// window pixels map onto each other. Pure math, so it can be checked without a window.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace lm {

// The view's rectangle in window pixels; whole pixels so bars and sky meet without seams.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The largest rectangle of the given aspect (width / height) centred in the window.
inline ViewRect letterbox(int window_w, int window_h, float aspect) {
    if (window_w <= 0 || window_h <= 0) return {};
    if (!(aspect > 0)) return {0, 0, window_w, window_h};
    ViewRect r;
    if (static_cast<float>(window_w) > static_cast<float>(window_h) * aspect) {
        r.h = window_h; // wider than the view: bars left and right
        r.w = std::clamp(static_cast<int>(std::lround(window_h * aspect)), 1, window_w);
    } else {
        r.w = window_w; // taller than the view: bars above and below
        r.h = std::clamp(static_cast<int>(std::lround(window_w / aspect)), 1, window_h);
    }
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

// The size of the screen the engine is told of: the view's, in whole output pixels, the same
// in every backend.
inline Vec2 screen_size(int window_w, int window_h, float aspect) {
    const ViewRect v = letterbox(window_w, window_h, aspect);
    return {static_cast<float>(v.w), static_cast<float>(v.h)};
}

struct ViewPoint {
    float u = 0, v = 0;
};

// A window pixel as 0..1 across the view (v downwards); outside 0..1 on the bars.
inline ViewPoint to_view_uv(const ViewRect& view, float px, float py) {
    if (view.w <= 0 || view.h <= 0) return {};
    return {(px - static_cast<float>(view.x)) / static_cast<float>(view.w),
            (py - static_cast<float>(view.y)) / static_cast<float>(view.h)};
}

struct PixelPoint {
    float x = 0, y = 0;
};

// World units (y up) to window pixels (y down) for one camera and window size.
struct ViewTransform {
    ViewRect view;
    float pixels_per_unit = 0;
    float left = 0, top = 0; // world coordinates of the view's top-left corner

    PixelPoint to_pixel(float wx, float wy) const {
        return {static_cast<float>(view.x) + (wx - left) * pixels_per_unit,
                static_cast<float>(view.y) + (top - wy) * pixels_per_unit};
    }
};

inline ViewTransform make_view_transform(const ViewCamera& camera, int window_w, int window_h) {
    ViewTransform t;
    t.view = letterbox(window_w, window_h, camera.aspect);
    if (camera.half_height > 0)
        t.pixels_per_unit = static_cast<float>(t.view.h) / (2 * camera.half_height);
    // Measured from the whole-pixel rect, so the camera centre lands on the rect's centre.
    const float half_w = t.pixels_per_unit > 0 ? 0.5f * t.view.w / t.pixels_per_unit : 0;
    const float half_h = t.pixels_per_unit > 0 ? 0.5f * t.view.h / t.pixels_per_unit : 0;
    t.left = camera.center_x - half_w;
    t.top = camera.center_y + half_h;
    return t;
}

} // namespace lm
