/*
 * Turns a render list into one flat run of floats that tells a web canvas how to paint the frame:
 * a header, changed rectangles, dropped raster numbers, draw records and ground bands. build()
 * places sprites and sparks as records, compares an item's records with those it had last frame,
 * and lets FrameChanges work out what to repaint. Art and rasters are referred to by numbers that
 * carry over between frames. The finished records become the comparison for the next build(), so
 * frames must be built in order on the same object.
 */
#include "platform/web/canvas_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/render/bars.h"
#include "engine/render/sparks.h"
#include "engine/render/sprite_placement.h"
#include "engine/render/view.h"

namespace lm::web {

namespace {

// A canvas transform, laid out as setTransform(a, b, c, d, e, f) takes it.
struct M {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // The right-hand transform acts on a point first. With translate(10, 0) * turn_cw(90), the
    // point (1, 0) turns to (0, 1) and then moves to (10, 1).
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
        // The shift brings the negated range back over the rectangle: with w = 10 and x mirrored,
        // 0 goes to 10 and 10 goes to 0.
        return {x ? -1.0 : 1.0, 0, 0, y ? -1.0 : 1.0, x ? w : 0, y ? h : 0};
    }
};

void put_colour(float* r, const Rgba& c) {
    r[kR] = std::clamp(c.r, 0.0f, 1.0f);
    r[kG] = std::clamp(c.g, 0.0f, 1.0f);
    r[kB] = std::clamp(c.b, 0.0f, 1.0f);
    r[kA] = std::clamp(c.a, 0.0f, 1.0f);
}

// The call, and the canvas pixels it may touch: the drawn rectangle's bounds, a pixel wider
// for the smoothing at its edges, inside the view.
void put_call(float* r, const M& m, float sx, float sy, float sw, float sh, float dw, float dh,
              const PixelBox& view) {
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i)
        r[kMa + i] = static_cast<float>(v[i]);
    r[kSrcX] = sx;
    r[kSrcY] = sy;
    r[kSrcW] = sw;
    r[kSrcH] = sh;
    r[kDstW] = dw;
    r[kDstH] = dh;
    // The bounds start inside out, so the first corner sets them. All four corners are needed
    // because a turned rectangle can have its extremes at any of them.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {dw, 0.0}, {0.0, dh}, {dw, dh}}) {
        const double px = m.a * x + m.c * y + m.e, py = m.b * x + m.d * y + m.f;
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
    }
    // Rounding goes outwards before the extra pixel: a span from 10.3 to 20.2 becomes 9 to 22,
    // then is cut to the view.
    const PixelBox b =
        intersect({static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                   static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1},
                  view);
    r[kX0] = static_cast<float>(b.x0);
    r[kY0] = static_cast<float>(b.y0);
    r[kX1] = static_cast<float>(b.x1);
    r[kY1] = static_cast<float>(b.y1);
}

} // namespace

// The map's size is the next number, so names are numbered from 0 in order of first use. A name
// goes into new_ once, when it gets its number.
int ArtIds::id(const std::string& art) {
    if (const auto it = ids_.find(art); it != ids_.end()) return it->second;
    const int n = static_cast<int>(ids_.size());
    ids_.emplace(art, n);
    new_.emplace_back(n, art);
    return n;
}

// The candidate number is used up only if the key was new. Stamping the current frame on each use
// is what keeps a raster from the sweep in build(). A raster that was dropped and comes back gets
// a fresh number.
int CanvasFrames::raster_number(const RasterKey& key) {
    auto [it, added] = rasters_.try_emplace(key, Known{next_raster_, 0});
    if (added) ++next_raster_;
    it->second.last_used = sizes_.frame();
    return it->second.number;
}

// The returned pointer reaches into records_ and is good only until the next call, as the resize
// may move the storage. Fields not set here start at zero and are filled by put_call().
float* CanvasFrames::add_record(const RasterKey& key, const Rgba& colour) {
    records_.resize(records_.size() + kRecordFloats, 0.0f);
    float* r = records_.data() + records_.size() - kRecordFloats;
    r[kKind] = kSpriteRecord;
    // A float holds whole numbers exactly up to 16777216, which bounds the numbers that can be
    // passed this way.
    r[kRaster] = static_cast<float>(raster_number(key));
    r[kArt] = static_cast<float>(art_.id(key.art));
    r[kRasterW] = static_cast<float>(key.width);
    r[kRasterH] = static_cast<float>(key.height);
    // The key counts tile sizes in sixteenths of a pixel: 40 becomes 2.5.
    r[kTileW] = static_cast<float>(key.tile_w16) / 16;
    r[kTileH] = static_cast<float>(key.tile_h16) / 16;
    r[kOutline] = key.outline ? 1.0f : 0.0f;
    put_colour(r, colour);
    return r;
}

void CanvasFrames::add_sprite(const DrawSprite& s, const ViewTransform& t) {
    const std::optional<PixelSprite> placed = place_in_pixels(s, t);
    if (!placed) return;
    const SpritePlacement& p = placed->p;
    const ArtBox& box = placed->box;
    const float x = static_cast<float>(placed->x), y = static_cast<float>(placed->y);
    const float w = static_cast<float>(box.width), h = static_cast<float>(box.height);
    // The pivot is measured from the box's placed corner, yet stays at the same canvas point. With
    // p.x = 10.4, center_x = 5 and x = 10, cx is 5.4 and x + cx is still 15.4.
    const double cx = p.center_x + (p.x - x), cy = p.center_y + (p.y - y);
    // The box turns about its pivot; mirroring happens inside the box (or inside each piece).
    const M turn =
        M::translate(x + cx, y + cy) * M::turn_cw(p.angle_cw_deg) * M::translate(-cx, -cy);
    // The size chooser can ask which rasters are already numbered, so the key it returns may
    // differ in size from the box. The scales below make up for that.
    const RasterKey key =
        sizes_.upright(s.art, box, [&](const RasterKey& k) { return rasters_.contains(k); });
    // Box pixels to raster pixels: 1 but while the box changes size.
    const float kx = static_cast<float>(key.width) / w, ky = static_cast<float>(key.height) / h;
    const PixelBox view = pixel_box(t.view);

    if (!placed->shifted) {
        put_call(add_record(key, s.color), turn * M::mirror(p.flip_x, p.flip_y, w, h), 0, 0,
                 static_cast<float>(key.width), static_cast<float>(key.height), w, h, view);
        return;
    }
    // Tiled art is shifted with one tile as the unit, other art with the whole box.
    const float unit_w = box.tiled() ? box.tile_w : w;
    const float unit_h = box.tiled() ? box.tile_h : h;
    OffsetPiece pieces[4];
    const int n =
        offset_pieces(w, h, unit_w, unit_h, s.offset_x, s.offset_y, p.flip_x, p.flip_y, pieces);
    for (int i = 0; i < n; ++i) {
        const OffsetPiece& q = pieces[i];
        const M m = turn * M::translate(q.dst_x, q.dst_y) * M::mirror(p.flip_x, p.flip_y, q.w, q.h);
        // The source rectangle is in raster pixels and the destination in box pixels. For a box
        // 100 wide with a raster 50 wide, kx is 0.5, so a piece from 40 to 100 reads raster
        // columns 20 to 50.
        put_call(add_record(key, s.color), m, q.src_x * kx, q.src_y * ky, q.w * kx, q.h * ky, q.w,
                 q.h, view);
    }
}

void CanvasFrames::add_spark(const DrawParticle& d, const ViewTransform& t) {
    const std::optional<PixelSpark> s = place_spark(d, t);
    if (!s) return;
    const PixelPoint c = s->centre;
    const float reach = s->diameter; // generous: a turned star stays inside its diameter
    // A spark out of view returns before add_record(), so it neither numbers a raster nor keeps
    // one in use.
    if (c.x + reach < static_cast<float>(t.view.x) ||
        c.x - reach > static_cast<float>(t.view.x + t.view.w) ||
        c.y + reach < static_cast<float>(t.view.y) ||
        c.y - reach > static_cast<float>(t.view.y + t.view.h))
        return;
    const float side = static_cast<float>(s->pixels);
    // The raster's middle is moved to the origin before the turn, so the spark spins about its own
    // centre.
    const M m =
        M::translate(c.x, c.y) * M::turn_cw(s->angle_cw_deg) * M::translate(-side / 2, -side / 2);
    const RasterKey key{spark_art(s->shape), s->pixels, s->pixels};
    put_call(add_record(key, d.color), m, 0, 0, side, side, side, side, pixel_box(t.view));
}

void CanvasFrames::build(const RenderList& list, int canvas_w, int canvas_h, CanvasFrame& out) {
    dropped_.clear();
    // The sweep comes before any record is added, so raster numbers written below belong to
    // rasters still known. Erased numbers are noted in dropped_, which goes out with this frame.
    if (sizes_.next_frame())
        std::erase_if(rasters_, [&](const auto& kv) {
            if (!sizes_.unused(kv.second.last_used)) return false;
            dropped_.push_back(static_cast<float>(kv.second.number));
            return true;
        });
    // Swept rasters have already left the map, so no number is reported twice when a resize drops
    // the rest. next_raster_ runs on, which keeps new numbers apart from the dropped ones.
    if (canvas_w != canvas_w_ || canvas_h != canvas_h_) {
        // Rasters were made for the old pixels per unit.
        for (const auto& [key, known] : rasters_)
            dropped_.push_back(static_cast<float>(known.number));
        rasters_.clear();
        sizes_.clear();
        canvas_w_ = canvas_w;
        canvas_h_ = canvas_h;
    }
    const ViewTransform t = make_view_transform(list.camera, canvas_w, canvas_h);

    records_.clear();
    spans_.clear();
    changes_.begin(list, canvas_w, canvas_h, true); // a canvas keeps what was painted on it
    for (const DrawItem& item : list.items) {
        // An item may add no record, one, or several when its sprite is shifted. It gets a span
        // even when it adds none, so that spans_ stays in step with list.items.
        const std::size_t first = records_.size();
        if (t.view.w > 0 && t.view.h > 0) {
            if (item.kind == DrawItem::Kind::Sprite)
                add_sprite(item.sprite, t);
            else
                add_spark(item.particle, t);
        }
        const std::size_t count = records_.size() - first;
        PixelBox footprint;
        for (std::size_t r = first; r < records_.size(); r += kRecordFloats) {
            const float* f = records_.data() + r;
            const PixelBox b{static_cast<int>(f[kX0]), static_cast<int>(f[kY0]),
                             static_cast<int>(f[kX1]), static_cast<int>(f[kY1])};
            footprint = footprint.empty() ? b : unite(footprint, b);
        }
        const std::uint64_t key = changes_.key(item);
        bool same = false;
        // The item is looked up by key, as its place in the list may have changed. It counts as
        // the same only if its floats all match, including raster number, colour and transform.
        // The lengths are compared first, so std::equal stays within the old item's span.
        if (const auto was = changes_.last_place(key)) {
            const auto [at, n] = last_spans_[*was];
            same = n == count &&
                   std::equal(records_.begin() + static_cast<std::ptrdiff_t>(first), records_.end(),
                              last_records_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        changes_.add(key, same, footprint);
        spans_.emplace_back(first, count);
    }
    const FrameChanges::Result changes = changes_.finish();
    // changes.backdrop counts items, but the header needs records. Two items with one and four
    // records give five.
    std::size_t backdrop_records = 0;
    for (std::size_t i = 0; i < changes.backdrop; ++i)
        backdrop_records += spans_[i].second / kRecordFloats;

    out.data.assign(kHeaderFloats, 0.0f);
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
    // The nine colour values fill consecutive header slots from kSkyTopR: sky top, sky bottom,
    // then bar. The order of the array and of those slots must agree.
    for (int i = 0; i < 9; ++i)
        h[kSkyTopR + i] = std::clamp(colours[i], 0.0f, 1.0f);
    h[kWhole] = changes.whole ? 1.0f : 0.0f;
    h[kBackdropCount] = static_cast<float>(backdrop_records);
    h[kBackdropChanged] = changes.backdrop_changed ? 1.0f : 0.0f;
    h[kRectCount] = static_cast<float>(changes.boxes.size());
    h[kDroppedCount] = static_cast<float>(dropped_.size());
    h[kRecordCount] = static_cast<float>(records_.size() / kRecordFloats);
    h[kBarShade] = lm::kBarShade; // the rule's shade, not this header's own kBarShade
    h[kBandCount] = static_cast<float>(list.ground.size());
    out.data.reserve(kHeaderFloats + changes.boxes.size() * kRectFloats + dropped_.size() +
                     records_.size());
    // With no lengths between the sections, their order here and the counts in the header are what
    // locate them: rectangles, dropped numbers, records, then bands.
    for (const PixelBox& b : changes.boxes)
        for (const int v : {b.x0, b.y0, b.x1, b.y1})
            out.data.push_back(static_cast<float>(v));
    out.data.insert(out.data.end(), dropped_.begin(), dropped_.end());
    out.data.insert(out.data.end(), records_.begin(), records_.end());
    // A band takes four floats: its row, then red, green and blue without alpha.
    const std::vector<int> rows = ground_rows(list, t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Rgba& c = list.ground[i].colour;
        out.data.push_back(static_cast<float>(rows[i]));
        for (const float v : {c.r, c.g, c.b})
            out.data.push_back(std::clamp(v, 0.0f, 1.0f));
    }
    // This must follow the copy into out.data. The swap keeps this frame for the next comparison
    // and hands the older buffers back for reuse, to be cleared by the next build().
    last_records_.swap(records_);
    last_spans_.swap(spans_);
}

// The letterbox is undone first, giving a position within the view, which the camera then maps to
// the world.
Vec2 canvas_to_world(const Camera& camera, int canvas_w, int canvas_h, float px, float py) {
    const ViewRect view = letterbox(canvas_w, canvas_h, camera.aspect);
    const ViewPoint uv = to_view_uv(view, px, py);
    return camera.view_to_world(uv.u, uv.v);
}

// Uses the same view transform as build(), so for the same camera and canvas size a world point
// lands where it is drawn.
Vec2 world_to_canvas(const Camera& camera, int canvas_w, int canvas_h, Vec2 world) {
    const ViewCamera vc{camera.center.x, camera.center.y, camera.half_height, camera.aspect};
    const PixelPoint p = make_view_transform(vc, canvas_w, canvas_h).to_pixel(world.x, world.y);
    return {p.x, p.y};
}

} // namespace lm::web
