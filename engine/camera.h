#pragma once
// The main camera: orthographic, looking at the view centre; screen <-> world conversion.
#include "engine/core/math.h"

namespace lm {

class Camera {
  public:
    float half_height = 3.75f; // the stages' coordinates need a view of about 11.25 x 7.5
    float aspect = 1.5f;
    Vec2 center{0, 0};
    bool fullscreen = false;

    float half_width() const { return half_height * aspect; }
    // Whether a world point lies in the view (edges included).
    bool sees(Vec2 w) const {
        return w.x >= center.x - half_width() && w.x <= center.x + half_width() &&
               w.y >= center.y - half_height && w.y <= center.y + half_height;
    }

    // View coordinates: u, v from 0 to 1 across the view, v downwards (as screens count).
    Vec2 view_to_world(float u, float v) const {
        return {center.x + (u - 0.5f) * 2 * half_width(), center.y + (0.5f - v) * 2 * half_height};
    }
    Vec2 world_to_view(Vec2 w) const {
        return {(w.x - center.x) / (2 * half_width()) + 0.5f,
                0.5f - (w.y - center.y) / (2 * half_height)};
    }
    // A screen point (pixels, y down) in a screen of the given size to world; depth is
    // irrelevant for an orthographic camera, so any screen depth gives the same x and y.
    Vec3 screen_to_world(Vec2 px, Vec2 screen) const {
        const Vec2 w = view_to_world(px.x / screen.x, px.y / screen.y);
        return {w.x, w.y, 0};
    }
    Vec2 world_to_screen(Vec3 w, Vec2 screen) const {
        const Vec2 v = world_to_view({w.x, w.y});
        return {v.x * screen.x, v.y * screen.y};
    }
};

} // namespace lm
