#include "platform/web/canvas_frame.h"

#include "engine/render/bars.h"
#include "engine/render/sprite_placement.h"
#include "engine/render/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lm::web {

namespace {

// A canvas transform, laid out as setTransform(a, b, c, d, e, f) takes it.
struct M {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    M operator*(const M& o) const { // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    static M translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static M turn_cw(double degrees) { // clockwise on a y-down canvas
        const double r = degrees * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Mirrors a w x h rectangle at the origin onto itself.
    static M mirror(bool x, bool y, double w, double h) {
        return {x ? -1.0 : 1.0, 0, 0, y ? -1.0 : 1.0, x ? w : 0, y ? h : 0};
    }
};

float* add_record(CanvasFrame& out, RecordKind kind) {
    out.data.resize(out.data.size() + kRecordFloats, 0.0f);
    float* r = out.data.data() + out.data.size() - kRecordFloats;
    r[kKind] = static_cast<float>(kind);
    return r;
}

void put_colour(float* r, const Rgba& c) {
    r[kR] = std::clamp(c.r, 0.0f, 1.0f);
    r[kG] = std::clamp(c.g, 0.0f, 1.0f);
    r[kB] = std::clamp(c.b, 0.0f, 1.0f);
    r[kA] = std::clamp(c.a, 0.0f, 1.0f);
}

void put_call(float* r, const M& m, float sx, float sy, float sw, float sh, float dw, float dh) {
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i)
        r[kMa + i] = static_cast<float>(v[i]);
    r[kSrcX] = sx;
    r[kSrcY] = sy;
    r[kSrcW] = sw;
    r[kSrcH] = sh;
    r[kDstW] = dw;
    r[kDstH] = dh;
}

void add_sprite(const DrawSprite& s, const ViewTransform& t, ArtIds& art, CanvasFrame& out) {
    if (!(s.color.a > 0)) return;
    const SpritePlacement p = place_sprite(s, t);
    if (p.w < kSmallestDrawn || p.h < kSmallestDrawn || !may_touch_view(p, t.view)) return;
    // Whole pixels, as the window does, so the raster is copied unscaled.
    const float x = std::round(p.x), y = std::round(p.y);
    const float w = std::max(1.0f, std::round(p.w)), h = std::max(1.0f, std::round(p.h));
    const double cx = p.center_x + (p.x - x), cy = p.center_y + (p.y - y);
    // The box turns about its pivot; mirroring happens inside the box (or inside each piece).
    const M turn =
        M::translate(x + cx, y + cy) * M::turn_cw(p.angle_cw_deg) * M::translate(-cx, -cy);

    auto record = [&]() {
        float* r = add_record(out, kSpriteRecord);
        r[kArt] = static_cast<float>(art.id(s.art));
        r[kBoxW] = w;
        r[kBoxH] = h;
        if (s.tiled) {
            r[kTileW] = std::fabs(s.tile_width) * t.pixels_per_unit;
            r[kTileH] = std::fabs(s.tile_height) * t.pixels_per_unit;
        }
        r[kOutline] = s.outline ? 1.0f : 0.0f;
        put_colour(r, s.color);
        return r;
    };

    const bool shifted = wrap_unit(s.offset_x) != 0 || wrap_unit(s.offset_y) != 0;
    if (!shifted) {
        put_call(record(), turn * M::mirror(p.flip_x, p.flip_y, w, h), 0, 0, w, h, w, h);
        return;
    }
    const bool tiled = s.tiled && s.tile_width != 0 && s.tile_height != 0;
    const float unit_w = tiled ? std::fabs(s.tile_width) * t.pixels_per_unit : w;
    const float unit_h = tiled ? std::fabs(s.tile_height) * t.pixels_per_unit : h;
    OffsetPiece pieces[4];
    const int n =
        offset_pieces(w, h, unit_w, unit_h, s.offset_x, s.offset_y, p.flip_x, p.flip_y, pieces);
    for (int i = 0; i < n; ++i) {
        const OffsetPiece& q = pieces[i];
        const M m = turn * M::translate(q.dst_x, q.dst_y) * M::mirror(p.flip_x, p.flip_y, q.w, q.h);
        put_call(record(), m, q.src_x, q.src_y, q.w, q.h, q.w, q.h);
    }
}

void add_particle(const DrawParticle& d, const ViewTransform& t, CanvasFrame& out) {
    if (!(d.color.a > 0)) return;
    const float size = d.size * t.pixels_per_unit;
    if (size < kSmallestDrawn) return;
    const PixelPoint c = t.to_pixel(d.x, d.y);
    const float reach = size; // generous: a turned star stays inside its diameter
    if (c.x + reach < static_cast<float>(t.view.x) ||
        c.x - reach > static_cast<float>(t.view.x + t.view.w) ||
        c.y + reach < static_cast<float>(t.view.y) ||
        c.y - reach > static_cast<float>(t.view.y + t.view.h))
        return;
    float* r = add_record(out, kParticleRecord);
    r[kShape] = d.shape == 1 ? 1.0f : 0.0f;
    r[kCentreX] = c.x;
    r[kCentreY] = c.y;
    r[kSize] = size;
    r[kAngle] = static_cast<float>(-d.rotation_deg * std::numbers::pi / 180);
    put_colour(r, d.color);
}

} // namespace

int ArtIds::id(const std::string& art) {
    if (const auto it = ids_.find(art); it != ids_.end()) return it->second;
    const int n = static_cast<int>(ids_.size());
    ids_.emplace(art, n);
    new_.emplace_back(n, art);
    return n;
}

void build_canvas_frame(const RenderList& list, int canvas_w, int canvas_h, ArtIds& art,
                        CanvasFrame& out) {
    out.data.assign(kHeaderFloats, 0.0f);
    const ViewTransform t = make_view_transform(list.camera, canvas_w, canvas_h);
    float* h = out.data.data();
    h[kViewX] = static_cast<float>(t.view.x);
    h[kViewY] = static_cast<float>(t.view.y);
    h[kViewW] = static_cast<float>(t.view.w);
    h[kViewH] = static_cast<float>(t.view.h);
    const Rgba& top = list.sky_top;
    const Rgba& bottom = list.sky_bottom;
    const Rgba bar = bar_colour(top);
    const float colours[9] = {top.r,    top.g, top.b, bottom.r, bottom.g,
                              bottom.b, bar.r, bar.g, bar.b};
    for (int i = 0; i < 9; ++i)
        h[kSkyTopR + i] = std::clamp(colours[i], 0.0f, 1.0f);
    if (t.view.w <= 0 || t.view.h <= 0) return;
    out.data.reserve(kHeaderFloats + list.items.size() * kRecordFloats);
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Sprite)
            add_sprite(item.sprite, t, art, out);
        else
            add_particle(item.particle, t, out);
    }
}

Vec2 canvas_to_world(const Camera& camera, int canvas_w, int canvas_h, float px, float py) {
    const ViewRect view = letterbox(canvas_w, canvas_h, camera.aspect);
    const ViewPoint uv = to_view_uv(view, px, py);
    return camera.view_to_world(uv.u, uv.v);
}

Vec2 world_to_canvas(const Camera& camera, int canvas_w, int canvas_h, Vec2 world) {
    const ViewCamera vc{camera.center.x, camera.center.y, camera.half_height, camera.aspect};
    const PixelPoint p = make_view_transform(vc, canvas_w, canvas_h).to_pixel(world.x, world.y);
    return {p.x, p.y};
}

} // namespace lm::web
