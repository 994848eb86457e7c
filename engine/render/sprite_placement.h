#pragma once
// Where one sprite's box lands on the screen, the same for every backend. Pure math.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/render/art_box.h"
#include "engine/render/render_list.h"
#include "engine/render/view.h"

namespace lm {

// Pixels; anything thinner is not worth drawing.
inline constexpr float kSmallestDrawn = 0.5f;

struct SpritePlacement {
    float x = 0, y = 0, w = 0, h = 0; // destination box in window pixels, before rotation
    float center_x = 0, center_y = 0; // the pivot, relative to the box's top-left corner
    float angle_cw_deg = 0;           // clockwise on the y-down screen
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

inline float wrap_unit(float f) { // into [0, 1)
    f -= std::floor(f);
    return f >= 1 ? 0 : f;
}

// The sprite as every backend draws it: its box's top-left corner and size in whole pixels, so
// that a raster of the box's own size is copied without scaling, with tiles in pixels.
struct PixelSprite {
    SpritePlacement p;
    int x = 0, y = 0;
    ArtBox box;
    bool upright = true;  // neither turned nor mirrored
    bool shifted = false; // its picture moved by a texture offset
};

// Nothing when the sprite does not show: fully transparent, thinner than kSmallestDrawn, or
// out of the view's reach.
inline std::optional<PixelSprite> place_in_pixels(const DrawSprite& s, const ViewTransform& t) {
    if (!(s.color.a > 0)) return std::nullopt;
    PixelSprite out;
    out.p = place_sprite(s, t);
    const SpritePlacement& p = out.p;
    if (p.w < kSmallestDrawn || p.h < kSmallestDrawn || !may_touch_view(p, t.view))
        return std::nullopt;
    out.x = static_cast<int>(std::lround(p.x));
    out.y = static_cast<int>(std::lround(p.y));
    out.box = {std::max(1, static_cast<int>(std::lround(p.w))),
               std::max(1, static_cast<int>(std::lround(p.h)))};
    out.box.outline = s.outline;
    if (s.tiled) {
        out.box.tile_w = std::fabs(s.tile_width) * t.pixels_per_unit;
        out.box.tile_h = std::fabs(s.tile_height) * t.pixels_per_unit;
    }
    out.upright = p.angle_cw_deg == 0 && !p.flip_x && !p.flip_y;
    out.shifted = wrap_unit(s.offset_x) != 0 || wrap_unit(s.offset_y) != 0;
    return out;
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

} // namespace lm
