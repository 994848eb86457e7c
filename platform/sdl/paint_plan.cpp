/*
 * Decides how one sprite or spark is painted, and paints it in a separate step. Planning places
 * the item in pixels, takes a raster from a cache and settles on a plain copy, a sampled mapping,
 * or a box whose picture is shifted and wraps round; an item without a place or a raster keeps the
 * kind None. Running only follows the plan, so it needs neither the caches nor the render list.
 * Plans compare their rasters by pointer, so two plans match only when both hold the same raster
 * object.
 */
#include "platform/sdl/paint_plan.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/sparks.h"
#include "engine/render/sprite_placement.h"
#include "platform/sdl/raster_cache.h"
#include "platform/sdl/spark_rasters.h"

namespace lm::sdl {

namespace {

void plan_at(Plan& plan, std::shared_ptr<const Raster> raster, int x, int y) {
    plan.kind = Plan::Kind::At;
    // The size is read before the raster is moved into the plan; after the move this pointer is
    // null.
    plan.footprint = {x, y, x + raster->width(), y + raster->height()};
    plan.raster = std::move(raster);
    plan.x = x;
    plan.y = y;
}

// The box's raster in up to four pieces, each turned about the sprite's own pivot.
void run_shifted(const Plan& plan, const Frame& target, const PixelBox& clip) {
    const Raster& raster = *plan.raster;
    const Mapping& box = plan.map;
    const int w = raster.width(), h = raster.height();
    if (plan.whole_pixels) {
        // Upright at its own size: the picture moves in whole pixels, as plain copies.
        const int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
        const int sx = plan.shift_x, sy = plan.shift_y;
        // Box column c shows raster column (c + sx) mod w; box row r shows raster row
        // (r - sy) mod h (texture rows count from the bottom).
        for (const int dx : {-sx, w - sx})
            for (const int dy : {sy, sy - h}) {
                // Each copy is cut to the box, so together they cover it once. With w = 10 and sx
                // = 3, the copy at -3 shows raster columns 3 to 9 in box columns 0 to 6, and the
                // copy at +7 shows columns 0 to 2 in the last three. With no shift the second copy
                // falls outside the box and its piece is empty.
                const PixelBox piece =
                    intersect({x, y, x + w, y + h}, {x + dx, y + dy, x + dx + w, y + dy + h});
                paint_at(target, intersect(clip, piece), raster, x + dx, y + dy, plan.tint);
            }
        return;
    }
    OffsetPiece pieces[4];
    const int n = offset_pieces(box.w, box.h, plan.unit_w, plan.unit_h, plan.offset_x,
                                plan.offset_y, box.flip_x, box.flip_y, pieces);
    // Pieces are measured in box pixels, but the raster may have another size: for a 50-pixel
    // raster in a 100-pixel box kx is 0.5, so a piece starting at 30 reads from column 15.
    const float kx = static_cast<float>(w) / box.w;
    const float ky = static_cast<float>(h) / box.h;
    for (int i = 0; i < n; ++i) {
        const OffsetPiece& q = pieces[i];
        Mapping m = box;
        m.src_x = static_cast<int>(std::lround(q.src_x * kx));
        m.src_y = static_cast<int>(std::lround(q.src_y * ky));
        // At least 1, because a Mapping takes a width or height of 0 to mean the whole raster.
        m.src_w = std::max(1, static_cast<int>(std::lround(q.w * kx)));
        m.src_h = std::max(1, static_cast<int>(std::lround(q.h * ky)));
        m.x = box.x + q.dst_x;
        m.y = box.y + q.dst_y;
        m.w = q.w;
        m.h = q.h;
        // The turning point counts from the piece's own corner, so the piece's offset is taken off
        // again and all pieces turn about one point of the frame.
        m.centre_x = box.centre_x - q.dst_x;
        m.centre_y = box.centre_y - q.dst_y;
        paint_mapped(target, clip, raster, m, plan.tint);
    }
}

} // namespace

// Sprites without a place are left out and repeats are kept. The boxes come from the same
// placement that plan_sprite uses, so they match what it asks the cache for.
std::vector<std::pair<std::string, ArtBox>> wanted_art(const RenderList& list,
                                                       const ViewTransform& t) {
    std::vector<std::pair<std::string, ArtBox>> wanted;
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Sprite)
            if (const auto b = place_in_pixels(item.sprite, t))
                wanted.emplace_back(item.sprite.art, b->box);
    return wanted;
}

Plan plan_sprite(const DrawSprite& s, const ViewTransform& t, RasterCache& cache) {
    Plan plan;
    const std::optional<PixelSprite> placed = place_in_pixels(s, t);
    if (!placed) return plan;
    const PixelSprite& b = *placed;
    const SpritePlacement& p = b.p;
    const ArtBox& box = b.box;
    plan.tint = tint_of(s.color);
    // Art that holds still turned gets a raster drawn already turned: painting it is then a
    // plain copy instead of a sample per pixel.
    if (!b.upright && !b.shifted) {
        CachedRaster r = cache.turned(s.art, box, p.angle_cw_deg, p.flip_x, p.flip_y);
        if (r.raster) {
            // A turned raster has its own size, so it is centred on the box's centre instead of
            // set at the box's corner. Without a turned raster the code below samples the upright
            // one.
            const PixelPoint c = box_centre(p);
            plan_at(plan, std::move(r.raster), static_cast<int>(std::lround(c.x - r.width / 2.0f)),
                    static_cast<int>(std::lround(c.y - r.height / 2.0f)));
            return plan;
        }
    }
    CachedRaster r = cache.upright(s.art, box);
    if (!r.raster) return plan;
    // A placeholder keeps its own colours; only the sprite's fading still applies.
    if (r.placeholder) plan.tint = {255, 255, 255, plan.tint.a};
    const bool unscaled = r.width == box.width && r.height == box.height && !r.placeholder;
    if (b.upright && unscaled && !b.shifted) {
        plan_at(plan, std::move(r.raster), b.x, b.y);
        return plan;
    }
    plan.raster = std::move(r.raster);
    Mapping& m = plan.map;
    m.x = static_cast<float>(b.x);
    m.y = static_cast<float>(b.y);
    m.w = static_cast<float>(box.width);
    m.h = static_cast<float>(box.height);
    // The box starts at a whole pixel while the sprite's place may be fractional, and the
    // difference goes into the turning point. With p.x = 10.4, m.x = 10 and center_x = 20 this
    // gives 20.4, so the sprite still turns about 30.4.
    m.centre_x = p.center_x + (p.x - m.x);
    m.centre_y = p.center_y + (p.y - m.y);
    m.angle_cw_deg = p.angle_cw_deg;
    m.flip_x = p.flip_x;
    m.flip_y = p.flip_y;
    // While a sprite turns it is sampled anew every frame: the nearest pixel costs about a
    // third as much, and the edges' steps don't show in motion. Once it holds still it gets a
    // smooth raster drawn already turned (above).
    m.smooth = b.upright && !r.placeholder;
    plan.footprint = mapped_bounds(m);
    if (b.shifted) {
        plan.kind = Plan::Kind::Shifted;
        plan.offset_x = s.offset_x;
        plan.offset_y = s.offset_y;
        // Offsets count in tiles for tiled art and in whole boxes otherwise: 0.25 of a 64-pixel
        // tile moves the picture 16 pixels.
        plan.unit_w = box.tiled() ? box.tile_w : m.w;
        plan.unit_h = box.tiled() ? box.tile_h : m.h;
        const int w = plan.raster->width(), h = plan.raster->height();
        if (m.angle_cw_deg == 0 && !m.flip_x && !m.flip_y && m.w == static_cast<float>(w) &&
            m.h == static_cast<float>(h)) {
            plan.whole_pixels = true;
            // The last remainder is needed because rounding can reach the full width: 99.6 of 100
            // rounds to 100, which must become 0 to keep the shift below w.
            plan.shift_x = static_cast<int>(std::lround(
                               std::fmod(wrap_unit(plan.offset_x) * plan.unit_w, m.w))) %
                           w;
            plan.shift_y = static_cast<int>(std::lround(
                               std::fmod(wrap_unit(plan.offset_y) * plan.unit_h, m.h))) %
                           h;
            // Cleared only now, since both shifts are worked out from them.
            plan.offset_x = plan.offset_y = 0;
        }
    } else {
        plan.kind = Plan::Kind::Mapped;
    }
    return plan;
}

Plan plan_particle(const DrawParticle& d, const ViewTransform& t, SparkRasters& sparks,
                   RasterCache& cache) {
    Plan plan;
    const std::optional<PixelSpark> s = place_spark(d, t);
    if (!s) return plan;
    std::shared_ptr<const Raster> raster = sparks.get(s->shape, s->pixels, s->angle_cw_deg, cache);
    if (!raster || raster->empty()) return plan;
    // The corner is half the spark's size from its centre, then rounded: 7 pixels centred on 50
    // start at 46.5, which becomes 47.
    const float half = static_cast<float>(s->pixels) / 2;
    plan_at(plan, std::move(raster), static_cast<int>(std::lround(s->centre.x - half)),
            static_cast<int>(std::lround(s->centre.y - half)));
    plan.tint = tint_of(d.color);
    return plan;
}

// Every kind but None needs a raster; the planners set such a kind only once they hold one. The
// footprint is not applied here, so `clip` alone limits the painting.
void run_plan(const Plan& plan, const Frame& target, const PixelBox& clip) {
    switch (plan.kind) {
    case Plan::Kind::None:
        return;
    case Plan::Kind::At:
        return paint_at(target, clip, *plan.raster, plan.x, plan.y, plan.tint);
    case Plan::Kind::Mapped:
        return paint_mapped(target, clip, *plan.raster, plan.map, plan.tint);
    case Plan::Kind::Shifted:
        return run_shifted(plan, target, clip);
    }
}

} // namespace lm::sdl
