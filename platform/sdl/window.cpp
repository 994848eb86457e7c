#include "platform/sdl/window.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/art_library.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/particle_art.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/present_path.h"
#include "platform/sdl/raster_cache.h"
#include "platform/sdl/repaint.h"
#include "platform/sdl/sprite_placement.h"

namespace lm::sdl {

namespace {

constexpr int kLargestSpark = 512;     // pixels across
constexpr float kBarShade = 0.55f;     // the bars are the sky's top colour, darker
constexpr float kSmallestDrawn = 0.5f; // pixels; anything thinner is not worth a draw call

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

bool same_camera(const ViewCamera& a, const ViewCamera& b) {
    return a.center_x == b.center_x && a.center_y == b.center_y && a.half_height == b.half_height &&
           a.aspect == b.aspect;
}

// Window events after which the window's pixels may no longer be the frame drawn last.
bool loses_pixels(Uint8 event) {
    switch (event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

// One item's paint as it will be made, and the pixels it may touch. A frame is kept on screen
// and only the places whose paints changed are painted again.
struct Plan {
    enum class Kind : std::uint8_t { None, At, Mapped, Shifted };
    Kind kind = Kind::None;
    const Raster* raster = nullptr;
    int x = 0, y = 0; // At: the raster's top-left corner
    Mapping map;      // Mapped and Shifted: the whole box
    Tint tint;
    float offset_x = 0, offset_y = 0, unit_w = 0, unit_h = 0; // Shifted
    PixelBox footprint;

    // The same paint (its footprint follows from the rest).
    friend bool operator==(const Plan&, const Plan&) = default;
};

// Items drawn from the same thing in two frames share a key: the engine's id, else their
// place among the items of their kind that have none.
std::uint64_t key_of(const DrawItem& item, std::uint64_t& loose_sprites,
                     std::uint64_t& loose_sparks) {
    if (item.id != 0) return item.id;
    if (item.kind == DrawItem::Kind::Particle) return (std::uint64_t{3} << 62) | ++loose_sparks;
    return (std::uint64_t{1} << 63) | ++loose_sprites;
}

Tint tint_of(const Rgba& c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

struct SpriteBox {
    SpritePlacement p;
    int x = 0, y = 0;
    ArtBox box;
    bool upright = true, shifted = false;
};

// The window's own pixels when they are 32-bit RGB as we paint them; else nullptr (and a
// frame of our own is converted into them).
bool paints_directly(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
           f->Bmask == 0x000000FFu && s->pitch % 4 == 0;
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr; // the window's pixels, as SDL last gave them
    // Painted where they last are: a frame is kept and only what changed is painted again.
    bool keeps_frame = false;
    bool kept = false; // the window holds the last frame drawn
    std::unique_ptr<RasterCache> cache;
    InputTranslator input;

    // Where painting goes: the window's own pixels, or ours when they differ in format.
    Frame frame;
    std::vector<std::uint32_t> own_pixels;
    std::vector<SDL_Rect> shown; // what the last draw painted, for present()
    bool show_all = false;

    int cached_w = 0, cached_h = 0; // output size the rasters were made for
    std::vector<std::uint32_t> sky; // one colour per row of the view
    int sky_w = -1, sky_h = -1;
    Rgba sky_top, sky_bottom;
    std::unordered_map<std::uint32_t, Raster> sparks; // by shape, size and turn

    ViewCamera camera;
    bool drawn = false;
    // The last frame's paints in drawing order, with each one's key.
    std::vector<Plan> plans;
    std::vector<std::uint64_t> keys;
    std::unordered_map<std::uint64_t, std::size_t> index_of; // key -> place in plans
    ViewTransform view_transform;
    int out_w = 0, out_h = 0;
    ViewCamera painted_camera; // of the last frame painted
    long long painted = 0;     // by the last draw
    // The settled items at the back of the drawing order, painted once over the sky into a
    // frame of the window's size. Painting a place again copies it and paints the rest over
    // it, where blending each settled layer again cost a few times as much.
    std::vector<std::uint32_t> backdrop_pixels;
    Frame backdrop;
    std::size_t backdrop_count = 0; // leading paints it holds; 0 when there is none
    std::vector<Plan> backdrop_plans;
    std::vector<std::uint64_t> backdrop_keys;
    std::unordered_map<std::uint64_t, std::uint64_t> changed_at; // key -> frame it last changed
    std::uint64_t frame_no = 0;
    int backdrop_w = 0, backdrop_h = 0; // the window and camera it was painted for
    ViewCamera backdrop_camera;

    ~Impl() { shut(); }

    void shut() {
        if (cache) cache->keep_new_rasters(); // a run of one frame keeps its art too
        cache.reset();
        sky.clear();
        sky_w = sky_h = -1;
        drop_backdrop();
        surface = nullptr;
        frame = {};
        own_pixels.clear();
        if (window) {
            SDL_DestroyWindow(std::exchange(window, nullptr));
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        drawn = kept = false;
        plans.clear();
        keys.clear();
        index_of.clear();
    }

    void output_size(int& w, int& h) const {
        w = h = 0;
        if (window) SDL_GetWindowSizeInPixels(window, &w, &h);
    }

    InputGeometry geometry(const ViewCamera& cam) const {
        InputGeometry g;
        SDL_GetWindowSize(window, &g.window_w, &g.window_h);
        output_size(g.pixel_w, g.pixel_h);
        g.view = letterbox(g.pixel_w, g.pixel_h, cam.aspect);
        return g;
    }

    // The window's pixels for this frame; false when SDL has none to give. A new surface (the
    // window was resized) holds nothing of the last frame.
    bool take_surface() {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return false;
        if (s != surface || s->w != frame.width || s->h != frame.height) {
            surface = s;
            kept = false;
            if (paints_directly(s)) {
                own_pixels.clear();
                frame = {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
            } else {
                own_pixels.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h),
                                  0xFF000000u);
                frame = {own_pixels.data(), s->w, s->h, s->w};
            }
        }
        return frame.pixels != nullptr;
    }

    // True when the sky had to be made again (the view's size or colours changed).
    bool update_sky(const RenderList& list, const ViewRect& view) {
        if (!sky.empty() && sky_w == view.w && sky_h == view.h &&
            same_colour(sky_top, list.sky_top) && same_colour(sky_bottom, list.sky_bottom))
            return false;
        sky.assign(static_cast<std::size_t>(std::max(0, view.h)), 0);
        for (int y = 0; y < view.h; ++y) {
            const float t = view.h > 1 ? static_cast<float>(y) / static_cast<float>(view.h - 1) : 0;
            sky[static_cast<std::size_t>(y)] = to_argb(lerp(list.sky_top, list.sky_bottom, t));
        }
        sky_w = view.w;
        sky_h = view.h;
        sky_top = list.sky_top;
        sky_bottom = list.sky_bottom;
        return true;
    }

    void paint_sky(const Frame& target, const PixelBox& box, const ViewRect& view) {
        const PixelBox b = intersect(box, {view.x, view.y, view.x + view.w, view.y + view.h});
        for (int y = b.y0; y < b.y1; ++y)
            fill(target, {b.x0, y, b.x1, y + 1}, sky[static_cast<std::size_t>(y - view.y)]);
    }

    // Bars fill what the view leaves of the window: left and right, or above and below.
    void draw_bars(const Rgba& sky_top_colour, const ViewRect& view, int w, int h) {
        Rgba bar = sky_top_colour;
        bar.r *= kBarShade;
        bar.g *= kBarShade;
        bar.b *= kBarShade;
        const std::uint32_t c = to_argb(bar);
        if (view.x > 0) fill(frame, {0, 0, view.x, h}, c);
        if (view.x + view.w < w) fill(frame, {view.x + view.w, 0, w, h}, c);
        if (view.y > 0) fill(frame, {0, 0, w, view.y}, c);
        if (view.y + view.h < h) fill(frame, {0, view.y + view.h, w, h}, c);
    }

    // Where the sprite's box lands and the raster it needs; false when nothing shows.
    static bool sprite_box(const DrawSprite& s, const ViewTransform& t, SpriteBox& out) {
        if (!(s.color.a > 0)) return false;
        const SpritePlacement p = place_sprite(s, t);
        if (p.w < kSmallestDrawn || p.h < kSmallestDrawn || !may_touch_view(p, t.view))
            return false;
        out.p = p;
        // Whole pixels, so a raster of the box's own size is painted without scaling.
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
        return true;
    }

    // Art new to the cache is rasterised all at once, on several threads.
    void prepare(const RenderList& list, const ViewTransform& t,
                 const std::function<void()>& meanwhile) {
        std::vector<std::pair<std::string, ArtBox>> wanted;
        for (const DrawItem& item : list.items) {
            SpriteBox b;
            if (item.kind == DrawItem::Kind::Sprite && sprite_box(item.sprite, t, b))
                wanted.emplace_back(item.sprite.art, b.box);
        }
        cache->prepare(wanted, meanwhile);
    }

    static void plan_at(Plan& plan, const Raster* raster, int x, int y) {
        plan.kind = Plan::Kind::At;
        plan.raster = raster;
        plan.x = x;
        plan.y = y;
        plan.footprint = {x, y, x + raster->width(), y + raster->height()};
    }

    Plan plan_sprite(const DrawSprite& s, const ViewTransform& t) {
        Plan plan;
        SpriteBox b;
        if (!sprite_box(s, t, b)) return plan;
        const SpritePlacement& p = b.p;
        const ArtBox& box = b.box;
        plan.tint = tint_of(s.color);
        // Art that holds still turned gets a raster drawn already turned: painting it is then
        // a plain copy instead of a sample per pixel.
        if (!b.upright && !b.shifted) {
            const CachedRaster r = cache->turned(s.art, box, p.angle_cw_deg, p.flip_x, p.flip_y);
            if (r.raster) {
                const PixelPoint c = box_centre(p);
                plan_at(plan, r.raster, static_cast<int>(std::lround(c.x - r.width / 2.0f)),
                        static_cast<int>(std::lround(c.y - r.height / 2.0f)));
                return plan;
            }
        }
        const CachedRaster r = cache->upright(s.art, box);
        if (!r.raster) return plan;
        if (r.placeholder) plan.tint = {255, 255, 255, plan.tint.a};
        const bool unscaled = r.width == box.width && r.height == box.height && !r.placeholder;
        if (b.upright && unscaled && !b.shifted) {
            plan_at(plan, r.raster, b.x, b.y);
            return plan;
        }
        plan.raster = r.raster;
        Mapping& m = plan.map;
        m.x = static_cast<float>(b.x);
        m.y = static_cast<float>(b.y);
        m.w = static_cast<float>(box.width);
        m.h = static_cast<float>(box.height);
        m.centre_x = p.center_x + (p.x - m.x);
        m.centre_y = p.center_y + (p.y - m.y);
        m.angle_cw_deg = p.angle_cw_deg;
        m.flip_x = p.flip_x;
        m.flip_y = p.flip_y;
        // While a sprite turns it is sampled anew every frame: the nearest pixel costs about
        // a third as much, and the edges' steps don't show in motion. Once it holds still it
        // gets a smooth raster drawn already turned (above).
        m.smooth = b.upright && !r.placeholder;
        plan.footprint = mapped_bounds(m);
        if (b.shifted) {
            plan.kind = Plan::Kind::Shifted;
            plan.offset_x = s.offset_x;
            plan.offset_y = s.offset_y;
            plan.unit_w = box.tiled() ? box.tile_w : m.w;
            plan.unit_h = box.tiled() ? box.tile_h : m.h;
        } else {
            plan.kind = Plan::Kind::Mapped;
        }
        return plan;
    }

    // A spark's picture at its size in whole pixels and, for a star, turned to the nearest
    // few degrees: drawn once each by cairo, then painted as plain copies. Sampling one
    // big picture smoothly at every size and angle cost more than all the rest of a burst.
    const Raster& spark(int shape, int size, float angle_cw_deg) {
        constexpr float kTurnStep = 4;  // degrees
        constexpr float kStarTurn = 72; // a five-pointed star looks the same turned by this
        int step = 0;
        if (shape == 1) {
            const float a = std::fmod(std::fmod(angle_cw_deg, kStarTurn) + kStarTurn, kStarTurn);
            step = static_cast<int>(std::lround(a / kTurnStep)) %
                   static_cast<int>(kStarTurn / kTurnStep);
        }
        const std::uint32_t key = static_cast<std::uint32_t>(shape) |
                                  (static_cast<std::uint32_t>(size) << 1) |
                                  (static_cast<std::uint32_t>(step) << 16);
        auto it = sparks.find(key);
        if (it == sparks.end()) {
            // Those of the window's first frame are kept on disk with the scenes' art, so that
            // a start with sparks showing does not wait for the art library either.
            const RasterStore& store = cache->store();
            const std::uint64_t name =
                RasterStore::digest("spark 1", size, size, shape, step); // no file: a made name
            std::optional<Raster> kept = store.load(name, size, size);
            const bool drawn = !kept;
            if (drawn)
                kept = Raster::from_image(make_particle_image(
                    static_cast<ParticleShape>(shape), size, static_cast<float>(step) * kTurnStep));
            it = sparks.emplace(key, std::move(*kept)).first;
            if (drawn && frame_no == 0) cache->keep_later(name, it->second);
        }
        return it->second;
    }

    Plan plan_particle(const DrawParticle& d, const ViewTransform& t) {
        Plan plan;
        if (!(d.color.a > 0)) return plan;
        const float size = d.size * t.pixels_per_unit;
        if (size < kSmallestDrawn) return plan;
        const int shape = d.shape == 1 ? 1 : 0;
        const int px = std::clamp(static_cast<int>(std::lround(size)), 1, kLargestSpark);
        const Raster& raster = spark(shape, px, shape == 0 ? 0 : -d.rotation_deg);
        if (raster.empty()) return plan;
        const PixelPoint c = t.to_pixel(d.x, d.y);
        plan_at(plan, &raster, static_cast<int>(std::lround(c.x - px / 2.0f)),
                static_cast<int>(std::lround(c.y - px / 2.0f)));
        plan.tint = tint_of(d.color);
        return plan;
    }

    void run(const Plan& plan, const Frame& target, const PixelBox& clip) {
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

    // The box's raster in up to four pieces, each turned about the sprite's own pivot.
    static void run_shifted(const Plan& plan, const Frame& target, const PixelBox& clip) {
        const Mapping& box = plan.map;
        const int w = plan.raster->width(), h = plan.raster->height();
        if (box.angle_cw_deg == 0 && !box.flip_x && !box.flip_y && box.w == static_cast<float>(w) &&
            box.h == static_cast<float>(h)) {
            // Upright at its own size: the picture moves in whole pixels, as plain copies.
            const int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
            const int sx = static_cast<int>(std::lround(
                               std::fmod(wrap_unit(plan.offset_x) * plan.unit_w, box.w))) %
                           w;
            const int sy = static_cast<int>(std::lround(
                               std::fmod(wrap_unit(plan.offset_y) * plan.unit_h, box.h))) %
                           h;
            // Box column c shows raster column (c + sx) mod w; box row r shows raster row
            // (r - sy) mod h (texture rows count from the bottom).
            for (const int dx : {-sx, w - sx})
                for (const int dy : {sy, sy - h}) {
                    const PixelBox piece =
                        intersect({x, y, x + w, y + h}, {x + dx, y + dy, x + dx + w, y + dy + h});
                    paint_at(target, intersect(clip, piece), *plan.raster, x + dx, y + dy,
                             plan.tint);
                }
            return;
        }
        OffsetPiece pieces[4];
        const int n = offset_pieces(box.w, box.h, plan.unit_w, plan.unit_h, plan.offset_x,
                                    plan.offset_y, box.flip_x, box.flip_y, pieces);
        const float kx = static_cast<float>(plan.raster->width()) / box.w;
        const float ky = static_cast<float>(plan.raster->height()) / box.h;
        for (int i = 0; i < n; ++i) {
            const OffsetPiece& q = pieces[i];
            Mapping m = box;
            m.src_x = static_cast<int>(std::lround(q.src_x * kx));
            m.src_y = static_cast<int>(std::lround(q.src_y * ky));
            m.src_w = std::max(1, static_cast<int>(std::lround(q.w * kx)));
            m.src_h = std::max(1, static_cast<int>(std::lround(q.h * ky)));
            m.x = box.x + q.dst_x;
            m.y = box.y + q.dst_y;
            m.w = q.w;
            m.h = q.h;
            m.centre_x = box.centre_x - q.dst_x;
            m.centre_y = box.centre_y - q.dst_y;
            paint_mapped(target, clip, *plan.raster, m, plan.tint);
        }
    }

    // Paints [from, to) into the box of `target`, over the sky, or over the backdrop when it
    // holds every paint before `from`.
    void paint_layers(const Frame& target, const PixelBox& box, const ViewRect& view,
                      std::size_t from, std::size_t to) {
        if (from > 0 && backdrop_count > 0) {
            copy_box(target, backdrop, box);
        } else {
            from = 0;
            paint_sky(target, box, view);
        }
        for (std::size_t i = from; i < to; ++i) {
            const Plan& plan = plans[i];
            if (plan.kind != Plan::Kind::None && overlap(plan.footprint, box))
                run(plan, target, box);
        }
    }

    // Boxes of pixels to paint [from, to) into: big ones are cut into bands of rows and painted
    // on the art threads as well, since a pixel comes out the same whatever clips it.
    void paint_boxes(const Frame& target, const std::vector<PixelBox>& boxes, const ViewRect& view,
                     std::size_t from, std::size_t to) {
        constexpr long long kBandPixels = 96 * 1024;
        long long area = 0;
        for (const PixelBox& b : boxes)
            area += b.area();
        if (area < 4 * kBandPixels) { // waking the threads costs more than they save
            for (const PixelBox& b : boxes)
                paint_layers(target, b, view, from, to);
            return;
        }
        std::vector<PixelBox> bands;
        const long long most = static_cast<long long>(cache->pool().helpers()) + 1;
        for (const PixelBox& b : boxes) {
            const long long n = std::clamp<long long>(b.area() / kBandPixels, 1, most * 2);
            const int rows = b.y1 - b.y0;
            for (long long i = 0; i < n; ++i) {
                PixelBox band = b;
                band.y0 = b.y0 + static_cast<int>(rows * i / n);
                band.y1 = b.y0 + static_cast<int>(rows * (i + 1) / n);
                if (!band.empty()) bands.push_back(band);
            }
        }
        cache->pool().run(bands.size(),
                          [&](std::size_t i) { paint_layers(target, bands[i], view, from, to); });
    }

    void paint(const PixelBox& box, const ViewRect& view) {
        paint_boxes(frame, {box}, view, backdrop_count, plans.size());
    }

    void drop_backdrop() {
        backdrop_pixels.clear();
        backdrop_pixels.shrink_to_fit();
        backdrop = {};
        backdrop_count = 0;
        backdrop_plans.clear();
        backdrop_keys.clear();
    }

    // The backdrop still shows its paints as they are now.
    bool backdrop_holds() const {
        if (backdrop_count == 0 || backdrop_count > plans.size()) return false;
        for (std::size_t i = 0; i < backdrop_count; ++i)
            if (keys[i] != backdrop_keys[i] || plans[i] != backdrop_plans[i]) return false;
        return true;
    }

    // Frames a paint must stay the same before it joins the backdrop: long enough that a part
    // pausing between two moves does not make it over and over.
    static constexpr std::uint64_t kSettled = 30;

    void update_backdrop() {
        if (!backdrop_holds()) backdrop_count = 0;
        std::size_t settled = 0;
        while (settled < plans.size()) {
            const auto it = changed_at.find(keys[settled]);
            if (it == changed_at.end() || frame_no - it->second < kSettled) break;
            ++settled;
        }
        if (settled == 0 || settled <= backdrop_count) return;
        if (backdrop.pixels == nullptr || backdrop.width != out_w || backdrop.height != out_h) {
            backdrop_pixels.assign(
                static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h), 0xFF000000u);
            backdrop = {backdrop_pixels.data(), out_w, out_h, out_w};
        }
        const ViewRect& view = view_transform.view;
        backdrop_count = 0; // paint_layers starts from the sky
        paint_boxes(backdrop, {{view.x, view.y, view.x + view.w, view.y + view.h}}, view, 0,
                    settled);
        backdrop_count = settled;
        backdrop_plans.assign(plans.begin(), plans.begin() + static_cast<std::ptrdiff_t>(settled));
        backdrop_keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(settled));
    }

    void paint_all() {
        painted = static_cast<long long>(out_w) * out_h;
        const ViewRect& view = view_transform.view;
        paint({view.x, view.y, view.x + view.w, view.y + view.h}, view);
        draw_bars(sky_top, view, out_w, out_h);
        show_all = true;
    }

    void render(const RenderList& list) {
        shown.clear();
        show_all = false;
        int w = 0, h = 0;
        output_size(w, h);
        if (w <= 0 || h <= 0) return;
        if (w != cached_w || h != cached_h) {
            cache->clear(); // rasters were made for the old pixels-per-unit
            sparks.clear();
            cached_w = w;
            cached_h = h;
        }
        out_w = w;
        out_h = h;
        camera = list.camera;
        view_transform = make_view_transform(list.camera, w, h);
        const ViewTransform& t = view_transform;
        // A new window surface is cleared by SDL, a few milliseconds on a big window: meanwhile
        // the art comes up on the other threads.
        bool have_surface = false;
        prepare(list, t, [&] { have_surface = take_surface(); });
        if (!have_surface) return;
        if (frame.width != w || frame.height != h) return; // resized just now: next frame
        // (A new size comes with a new surface, which holds no kept frame.)
        bool whole = !kept || !keeps_frame || !same_camera(camera, painted_camera);
        painted_camera = camera;
        const bool sky_changed = update_sky(list, t.view);
        if (sky_changed) whole = true;

        std::vector<Plan> now;
        std::vector<std::uint64_t> now_keys;
        now.reserve(list.items.size());
        now_keys.reserve(list.items.size());
        std::vector<PixelBox> dirty;
        std::vector<bool> still_there(plans.size(), false);
        std::uint64_t loose_sprites = 0, loose_sparks = 0;
        std::size_t latest = 0;
        bool any_matched = false;
        for (const DrawItem& item : list.items) {
            Plan plan = item.kind == DrawItem::Kind::Sprite ? plan_sprite(item.sprite, t)
                                                            : plan_particle(item.particle, t);
            const std::uint64_t key = key_of(item, loose_sprites, loose_sparks);
            const auto it = index_of.find(key);
            if (it == index_of.end()) {
                dirty.push_back(plan.footprint);
                changed_at[key] = frame_no;
            } else {
                const std::size_t was = it->second;
                const Plan& old = plans[was];
                still_there[was] = true;
                const bool reordered = any_matched && was < latest;
                latest = std::max(latest, was);
                any_matched = true;
                if (item.changed || reordered || plan != old) {
                    dirty.push_back(old.footprint);
                    dirty.push_back(plan.footprint);
                    changed_at[key] = frame_no;
                }
            }
            now.push_back(plan);
            now_keys.push_back(key);
        }
        for (std::size_t i = 0; i < plans.size(); ++i)
            if (!still_there[i]) {
                dirty.push_back(plans[i].footprint);
                changed_at.erase(keys[i]);
            }

        plans = std::move(now);
        keys = std::move(now_keys);
        index_of.clear();
        for (std::size_t i = 0; i < keys.size(); ++i)
            index_of.emplace(keys[i], i);
        ++frame_no;
        if (backdrop_count > 0 && (w != backdrop_w || h != backdrop_h ||
                                   !same_camera(camera, backdrop_camera) || sky_changed))
            drop_backdrop();
        if (keeps_frame) {
            update_backdrop();
            backdrop_w = w;
            backdrop_h = h;
            backdrop_camera = camera;
        }

        if (whole) {
            paint_all();
            kept = keeps_frame;
            return;
        }
        // Every paint leaves the same pixels however it is clipped, so boxes need not hold
        // whole items.
        const ViewRect& v = t.view;
        const PixelBox view{v.x, v.y, v.x + v.w, v.y + v.h};
        const std::vector<PixelBox> boxes = repaint_boxes(dirty, view);
        long long area = 0;
        for (const PixelBox& b : boxes)
            area += b.area();
        painted = area;
        paint_boxes(frame, boxes, v, backdrop_count, plans.size());
        for (const PixelBox& b : boxes)
            shown.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    }

    // Hands what was painted to the window, converted first when it was painted in our own
    // pixels.
    void present() {
        if (!surface || (!show_all && shown.empty())) return;
        if (show_all) shown.assign(1, {0, 0, frame.width, frame.height});
        if (!own_pixels.empty()) {
            if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
            const int bpp = surface->format->BytesPerPixel;
            for (const SDL_Rect& r : shown)
                SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, frame.row(r.y) + r.x,
                                  frame.pitch * 4, surface->format->format,
                                  static_cast<std::uint8_t*>(surface->pixels) +
                                      r.y * surface->pitch + r.x * bpp,
                                  surface->pitch);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
        shown.clear();
        show_all = false;
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;

bool Window::open(const WindowOptions& options, std::string& error) {
    close();
#ifdef __GLIBC__
    // Rasters of a whole screen come and go while a scene starts. Left to itself the C library
    // maps each one afresh and unmaps it when freed, and the kernel then clears and maps
    // every page again; kept in the heap, the next raster reuses the same pages.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
    if (!impl_) impl_ = std::make_unique<Impl>();
    // Touches are read as touches; a mouse must not pretend to be a finger as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back key comes to us as a key (it goes back a screen) instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    choose_present_path(SDL_GetCurrentVideoDriver());
    impl_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // No renderer: the window's pixels are painted by us (paint.h), and only what changed is
    // handed to the display.
    impl_->keeps_frame = options.keep_frame;
    impl_->cache = std::make_unique<RasterCache>(options.asset_dir, options.art_store);
    impl_->output_size(impl_->cached_w, impl_->cached_h);
    // With no art kept from an earlier run the first frame needs the art library: it starts
    // loading now. Otherwise it waits for the first frame to be shown (see present()).
    if (!impl_->cache->store().holds_any()) start_loading_art_library();
    return true;
}

bool Window::is_open() const { return impl_ && impl_->window; }

InputFrame Window::poll() {
    InputFrame frame;
    if (!is_open()) {
        frame.quit = true;
        return frame;
    }
    const ViewCamera& camera = impl_->camera;
    impl_->input.set_geometry(impl_->geometry(camera));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            impl_->input.set_geometry(impl_->geometry(camera));
        if (e.type == SDL_WINDOWEVENT && loses_pixels(e.window.event)) impl_->kept = false;
        impl_->input.handle(e, frame);
    }
    return frame;
}

bool Window::minimized() const {
    return is_open() && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::wait_while_minimized() {
    if (minimized() && impl_) impl_->kept = false; // the pixels may not survive it
    SDL_Event e;
    while (minimized()) {
        if (!SDL_WaitEvent(&e)) return true;
        if (e.type == SDL_QUIT) {
            SDL_PushEvent(&e); // for poll()
            return false;
        }
        // Whatever else comes while nothing is shown (a stray key) is not the game's.
    }
    return true;
}

void Window::set_fullscreen(bool on) {
    if (!is_open() || fullscreen() == on) return;
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    return is_open() && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::draw(const RenderList& list) {
    if (!is_open()) return;
    // What the last frame drew anew is written to disk now that it is on the screen.
    impl_->cache->keep_new_rasters();
    impl_->drawn = true;
    impl_->cache->next_frame();
    impl_->render(list);
}

void Window::present() {
    if (!is_open()) return;
    impl_->present();
    // The art library (art_library.h) loads once the first frame is shown, unless its art
    // needed it sooner: loading it beside the start slowed the start down, as both map
    // memory and the kernel lets only one do so at a time.
    start_loading_art_library();
}

Image Window::capture(std::string& error) {
    if (!is_open() || !impl_->drawn) {
        error = "no frame drawn yet";
        return {};
    }
    const Frame& f = impl_->frame;
    if (!f.pixels) {
        error = "no frame drawn yet";
        return {};
    }
    Image image(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            image.at(x, y) = f.row(y)[x] | 0xFF000000u; // the window is opaque
    return image;
}

bool Window::save_png(const std::string& path, std::string& error) {
    const Image image = capture(error);
    return !image.empty() && write_png(path, image, error);
}

long long Window::painted_pixels() const { return impl_ ? impl_->painted : 0; }

int Window::pixel_width() const {
    int w = 0, h = 0;
    if (is_open()) impl_->output_size(w, h);
    return w;
}

int Window::pixel_height() const {
    int w = 0, h = 0;
    if (is_open()) impl_->output_size(w, h);
    return h;
}

void Window::close() {
    if (impl_) impl_->shut();
}

} // namespace lm::sdl
