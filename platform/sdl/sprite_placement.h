#pragma once
// Where one sprite's box lands on screen, in the terms SDL_RenderCopyExF takes. Pure math.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/render_list.h"
#include "platform/sdl/affine.h"
#include "platform/sdl/letterbox.h"

namespace lm::sdl {

struct SpritePlacement {
    float x = 0, y = 0, w = 0, h = 0; // destination box in window pixels, before rotation
    float center_x = 0, center_y = 0; // the pivot, relative to the box's top-left corner
    float angle_cw_deg = 0;           // SDL turns clockwise on a y-down screen
    bool flip_x = false, flip_y = false;
};

// Mirroring happens about the pivot, before the rotation, the way a negative scale would.
inline SpritePlacement place_sprite(const DrawSprite& s, const ViewTransform& t) {
    SpritePlacement p;
    p.w = std::fabs(s.width) * t.pixels_per_unit;
    p.h = std::fabs(s.height) * t.pixels_per_unit;
    p.flip_x = s.width < 0;
    p.flip_y = s.height < 0;
    // pivot_y counts from the art's bottom; the screen box is measured from its top.
    p.center_x = (p.flip_x ? 1 - s.pivot_x : s.pivot_x) * p.w;
    p.center_y = (p.flip_y ? s.pivot_y : 1 - s.pivot_y) * p.h;
    const PixelPoint pivot = t.to_pixel(s.x, s.y);
    p.x = pivot.x - p.center_x;
    p.y = pivot.y - p.center_y;
    p.angle_cw_deg = -s.rotation_deg;
    return p;
}

// False only when no rotation of the box about its pivot can reach the view: nothing drawn is
// further from the pivot than the box's furthest corner.
inline bool may_touch_view(const SpritePlacement& p, const ViewRect& view) {
    const float reach =
        std::hypot(std::max(p.center_x, p.w - p.center_x), std::max(p.center_y, p.h - p.center_y));
    const float px = p.x + p.center_x, py = p.y + p.center_y;
    return px + reach >= static_cast<float>(view.x) &&
           px - reach <= static_cast<float>(view.x + view.w) &&
           py + reach >= static_cast<float>(view.y) &&
           py - reach <= static_cast<float>(view.y + view.h);
}

// Where the centre of the sprite's box lands once it is turned about the pivot.
inline PixelPoint box_centre(const SpritePlacement& p) {
    const double a = p.angle_cw_deg * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = p.w / 2 - p.center_x, dy = p.h / 2 - p.center_y;
    return {static_cast<float>(p.x + p.center_x + c * dx - s * dy),
            static_cast<float>(p.y + p.center_y + s * dx + c * dy)};
}

// One piece of a box whose picture is shifted by a texture offset: the part of the box's raster
// at (src_x, src_y) goes to (dst_x, dst_y) in the box, both in box pixels from the top-left.
struct OffsetPiece {
    float src_x = 0, src_y = 0, dst_x = 0, dst_y = 0, w = 0, h = 0;
};

inline float wrap_unit(float f) { // into [0, 1)
    f -= std::floor(f);
    return f >= 1 ? 0 : f;
}

// The pieces (up to four) that fill a box of w x h pixels when its picture moves by the offset
// (fractions of one unit_w x unit_h pixel tile, x to the left and y downwards for positive
// values, as texture coordinates move) and wraps around inside the box. Mirroring mirrors the
// pieces' places; each piece is then drawn mirrored too.
inline int offset_pieces(float w, float h, float unit_w, float unit_h, float offset_x,
                         float offset_y, bool flip_x, bool flip_y, OffsetPiece out[4]) {
    const float sx = std::fmod(wrap_unit(offset_x) * unit_w, w);
    const float sy = std::fmod(wrap_unit(offset_y) * unit_h, h);
    struct Span {
        float src, dst, len;
    };
    // Left to right: the picture from sx on, then its first sx pixels at the right edge.
    const Span cols[2] = {{sx, 0, w - sx}, {0, w - sx, sx}};
    // Top to bottom (texture rows count from the bottom): the last sy rows come out on top.
    const Span rows[2] = {{h - sy, 0, sy}, {0, sy, h - sy}};
    int n = 0;
    for (const Span& r : rows)
        for (const Span& c : cols) {
            if (c.len <= 0 || r.len <= 0) continue;
            OffsetPiece& piece = out[n++];
            piece.src_x = c.src;
            piece.src_y = r.src;
            piece.w = c.len;
            piece.h = r.len;
            piece.dst_x = flip_x ? w - (c.dst + c.len) : c.dst;
            piece.dst_y = flip_y ? h - (r.dst + r.len) : r.dst;
        }
    return n;
}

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
