#include "platform/sdl/window.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/particle_art.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/repaint.h"
#include "platform/sdl/sprite_placement.h"
#include "platform/sdl/texture_cache.h"

namespace lm::sdl {

namespace {

constexpr int kParticlePixels = 64;    // sparks are small; scaled down from this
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

// The sky's vertical gradient as a strip of the view's height, one colour per row: drawn once,
// then copied side by side (without blending, unscaled) wherever the frame is painted.
constexpr int kSkyStrip = 128;

SDL_Texture* make_sky(SDL_Renderer* r, int h, const Rgba& top, const Rgba& bottom) {
    const int w = kSkyStrip;
    if (h <= 0) return nullptr;
    SDL_Texture* sky =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sky) return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0;
        const std::uint32_t c = to_argb(lerp(top, bottom, t));
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w, w, c);
    }
    SDL_UpdateTexture(sky, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(sky, SDL_BLENDMODE_NONE);
    return sky;
}

void fill(SDL_Renderer* r, const SDL_Rect& rect, std::uint32_t argb) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), 255);
    SDL_RenderFillRect(r, &rect);
}

bool same_colour(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool same_camera(const ViewCamera& a, const ViewCamera& b) {
    return a.center_x == b.center_x && a.center_y == b.center_y && a.half_height == b.half_height &&
           a.aspect == b.aspect;
}

SDL_RendererFlip flip_of(const SpritePlacement& p) {
    return static_cast<SDL_RendererFlip>((p.flip_x ? SDL_FLIP_HORIZONTAL : 0) |
                                         (p.flip_y ? SDL_FLIP_VERTICAL : 0));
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

SDL_Renderer* create_renderer(SDL_Window* window) {
    // SDL reads SDL_RENDER_DRIVER from the environment itself; with no display (the dummy
    // video driver) only the software renderer can work.
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// One item's draw call as it will be made, and the pixels it may touch. A frame is kept on
// screen and only the places whose calls changed are painted again.
struct Plan {
    enum class Kind : std::uint8_t { None, Copy, Turned, Shifted, Particle };
    Kind kind = Kind::None;
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{}; // Copy, Shifted and Particle: the box; Turned: the turned raster's place
    SDL_FPoint centre{};
    float angle = 0; // clockwise
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool nearest = false; // sampled without smoothing while it turns
    float offset_x = 0, offset_y = 0, unit_w = 0, unit_h = 0; // Shifted
    int tex_w = 0, tex_h = 0;
    Footprint footprint;

    bool same_call(const Plan& o) const {
        auto same_rect = [](const SDL_FRect& p, const SDL_FRect& q) {
            return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
        };
        return kind == o.kind && texture == o.texture && same_rect(dst, o.dst) &&
               centre.x == o.centre.x && centre.y == o.centre.y && angle == o.angle &&
               flip == o.flip && r == o.r && g == o.g && b == o.b && a == o.a &&
               nearest == o.nearest && offset_x == o.offset_x && offset_y == o.offset_y &&
               unit_w == o.unit_w && unit_h == o.unit_h && tex_w == o.tex_w && tex_h == o.tex_h;
    }
};

// Items drawn from the same thing in two frames share a key: the engine's id, else their
// place among the items of their kind that have none.
std::uint64_t key_of(const DrawItem& item, std::uint64_t& loose_sprites,
                     std::uint64_t& loose_sparks) {
    if (item.id != 0) return item.id;
    if (item.kind == DrawItem::Kind::Particle) return (std::uint64_t{3} << 62) | ++loose_sparks;
    return (std::uint64_t{1} << 63) | ++loose_sprites;
}

PixelBox box_of(float x0, float y0, float x1, float y1, int pad) {
    return {static_cast<int>(std::floor(x0)) - pad, static_cast<int>(std::floor(y0)) - pad,
            static_cast<int>(std::ceil(x1)) + pad, static_cast<int>(std::ceil(y1)) + pad};
}

// Everything a box turned about its pivot can reach, with room for smoothing.
PixelBox reach_box(const SpritePlacement& p, int pad) {
    const float reach =
        std::hypot(std::max(p.center_x, p.w - p.center_x), std::max(p.center_y, p.h - p.center_y));
    const float px = p.x + p.center_x, py = p.y + p.center_y;
    return box_of(px - reach, py - reach, px + reach, py + reach, pad);
}

constexpr int kSmoothing = 2; // pixels a scaled or turned copy may bleed past its box

struct SpriteBox {
    SpritePlacement p;
    SDL_FRect dst{};
    ArtBox box;
    bool upright = true, shifted = false;
};

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // SDL's software renderer turns and mirrors pictures pixel by pixel every frame, so there
    // art that stays turned gets a raster drawn already turned.
    bool turns_slowly = false;
    // The software renderer draws into the window's own pixels, which stay as they are after
    // a present: there a frame is kept and only what changed is painted again.
    bool keeps_frame = false;
    bool kept = false; // the window holds the last frame drawn
    std::unique_ptr<TextureCache> cache;
    InputTranslator input;

    int cached_w = 0, cached_h = 0; // output size the textures were rasterised for
    SDL_Texture* sky = nullptr;
    int sky_w = -1, sky_h = -1;
    Rgba sky_top, sky_bottom;
    SDL_Texture* particles[2] = {nullptr, nullptr};

    ViewCamera camera;
    bool drawn = false;
    // The last frame's calls in drawing order, with each one's key.
    std::vector<Plan> plans;
    std::vector<std::uint64_t> keys;
    std::unordered_map<std::uint64_t, std::size_t> index_of; // key -> place in plans
    ViewTransform view_transform;
    int out_w = 0, out_h = 0;
    long long painted = 0; // by the last draw
    // Where the frame is kept: the settled items at the back of the drawing order, painted
    // once over the sky into a picture of the window's size. Painting a place again copies
    // that picture (without blending, so at the cost of a clear) and draws the rest over it,
    // where blending each settled layer again cost a few times as much.
    SDL_Texture* backdrop = nullptr;
    std::size_t backdrop_count = 0; // leading calls it holds; 0 when there is none
    std::vector<Plan> backdrop_plans;
    std::vector<std::uint64_t> backdrop_keys;
    std::unordered_map<std::uint64_t, std::uint64_t> changed_at; // key -> frame it last changed
    std::uint64_t frame_no = 0;
    int backdrop_w = 0, backdrop_h = 0; // the window and camera it was painted for
    ViewCamera backdrop_camera;

    ~Impl() { shut(); }

    void shut() {
        cache.reset();
        for (SDL_Texture*& t : particles)
            if (t) SDL_DestroyTexture(std::exchange(t, nullptr));
        if (sky) SDL_DestroyTexture(std::exchange(sky, nullptr));
        sky_w = sky_h = -1;
        drop_backdrop();
        if (renderer) SDL_DestroyRenderer(std::exchange(renderer, nullptr));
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
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    }

    InputGeometry geometry(const ViewCamera& cam) const {
        InputGeometry g;
        SDL_GetWindowSize(window, &g.window_w, &g.window_h);
        output_size(g.pixel_w, g.pixel_h);
        g.view = letterbox(g.pixel_w, g.pixel_h, cam.aspect);
        return g;
    }

    // True when the sky picture had to be made again (the view's size or colours changed).
    bool update_sky(const RenderList& list, const ViewRect& view) {
        if (sky && sky_w == view.w && sky_h == view.h && same_colour(sky_top, list.sky_top) &&
            same_colour(sky_bottom, list.sky_bottom))
            return false;
        if (sky) SDL_DestroyTexture(sky);
        sky = make_sky(renderer, view.h, list.sky_top, list.sky_bottom);
        sky_w = view.w;
        sky_h = view.h;
        sky_top = list.sky_top;
        sky_bottom = list.sky_bottom;
        return true;
    }

    // Bars fill what the view leaves of the window: left and right, or above and below.
    void draw_bars(const Rgba& sky_top_colour, const ViewRect& view, int w, int h) {
        Rgba bar = sky_top_colour;
        bar.r *= kBarShade;
        bar.g *= kBarShade;
        bar.b *= kBarShade;
        const std::uint32_t c = to_argb(bar);
        if (view.x > 0) fill(renderer, {0, 0, view.x, h}, c);
        if (view.x + view.w < w) fill(renderer, {view.x + view.w, 0, w - view.x - view.w, h}, c);
        if (view.y > 0) fill(renderer, {0, 0, w, view.y}, c);
        if (view.y + view.h < h) fill(renderer, {0, view.y + view.h, w, h - view.y - view.h}, c);
    }

    static void set_tint(Plan& plan, const Rgba& c) {
        plan.r = to_byte(c.r);
        plan.g = to_byte(c.g);
        plan.b = to_byte(c.b);
        plan.a = to_byte(c.a);
    }

    // Where the sprite's box lands and the raster it needs; false when nothing shows.
    static bool sprite_box(const DrawSprite& s, const ViewTransform& t, SpriteBox& out) {
        if (!(s.color.a > 0)) return false;
        const SpritePlacement p = place_sprite(s, t);
        if (p.w < kSmallestDrawn || p.h < kSmallestDrawn || !may_touch_view(p, t.view))
            return false;
        out.p = p;
        // Whole pixels, so a raster of the box's own size is copied without scaling.
        out.dst = {std::round(p.x), std::round(p.y), std::max(1.0f, std::round(p.w)),
                   std::max(1.0f, std::round(p.h))};
        out.box = {static_cast<int>(out.dst.w), static_cast<int>(out.dst.h)};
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
    void prepare(const RenderList& list, const ViewTransform& t) {
        std::vector<std::pair<std::string, ArtBox>> wanted;
        for (const DrawItem& item : list.items) {
            SpriteBox b;
            if (item.kind == DrawItem::Kind::Sprite && sprite_box(item.sprite, t, b))
                wanted.emplace_back(item.sprite.art, b.box);
        }
        cache->prepare(wanted);
    }

    Plan plan_sprite(const DrawSprite& s, const ViewTransform& t) {
        Plan plan;
        SpriteBox b;
        if (!sprite_box(s, t, b)) return plan;
        const SpritePlacement& p = b.p;
        const SDL_FRect& dst = b.dst;
        const ArtBox& box = b.box;
        const bool upright = b.upright, shifted = b.shifted;
        if (!upright && turns_slowly && !shifted) {
            const CachedTexture tex = cache->turned(s.art, box, p.angle_cw_deg, p.flip_x, p.flip_y);
            if (tex.texture) {
                const PixelPoint c = box_centre(p);
                plan.kind = Plan::Kind::Turned;
                plan.texture = tex.texture;
                plan.dst = {static_cast<float>(std::lround(c.x - tex.width / 2.0f)),
                            static_cast<float>(std::lround(c.y - tex.height / 2.0f)),
                            static_cast<float>(tex.width), static_cast<float>(tex.height)};
                set_tint(plan, s.color);
                plan.footprint = {box_of(plan.dst.x, plan.dst.y, plan.dst.x + plan.dst.w,
                                         plan.dst.y + plan.dst.h, 0),
                                  true};
                return plan;
            }
        }
        const CachedTexture tex = cache->upright(s.art, box);
        if (!tex.texture) return plan;
        plan.texture = tex.texture;
        plan.tex_w = tex.width;
        plan.tex_h = tex.height;
        set_tint(plan, tex.placeholder ? Rgba{1, 1, 1, s.color.a} : s.color);
        plan.dst = dst;
        plan.centre = {p.center_x + (p.x - dst.x), p.center_y + (p.y - dst.y)};
        plan.angle = p.angle_cw_deg;
        plan.flip = flip_of(p);
        // While a sprite turns, the software renderer turns it every frame: without smoothing
        // that costs about a third as much, and the edges' steps don't show in motion. Once it
        // holds still it gets a smooth raster drawn already turned (above).
        plan.nearest = !upright && turns_slowly;
        if (shifted) {
            plan.kind = Plan::Kind::Shifted;
            plan.offset_x = s.offset_x;
            plan.offset_y = s.offset_y;
            plan.unit_w = box.tiled() ? box.tile_w : dst.w;
            plan.unit_h = box.tiled() ? box.tile_h : dst.h;
        } else {
            plan.kind = Plan::Kind::Copy;
        }
        const bool unscaled = tex.width == static_cast<int>(dst.w) &&
                              tex.height == static_cast<int>(dst.h) && !tex.placeholder;
        if (upright && unscaled && !shifted)
            plan.footprint = {box_of(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, 0), true};
        else if (upright)
            plan.footprint = {box_of(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, kSmoothing),
                              false};
        else
            plan.footprint = {reach_box(p, kSmoothing), false};
        return plan;
    }

    Plan plan_particle(const DrawParticle& d, const ViewTransform& t) {
        Plan plan;
        if (!(d.color.a > 0)) return plan;
        const float size = d.size * t.pixels_per_unit;
        if (size < kSmallestDrawn) return plan;
        const int shape = d.shape == 1 ? 1 : 0;
        SDL_Texture*& tex = particles[shape];
        if (!tex) {
            tex = upload_texture(
                renderer, make_particle_image(static_cast<ParticleShape>(shape), kParticlePixels));
            if (!tex) return plan;
        }
        const PixelPoint c = t.to_pixel(d.x, d.y);
        plan.kind = Plan::Kind::Particle;
        plan.texture = tex;
        set_tint(plan, d.color);
        plan.dst = {c.x - size / 2, c.y - size / 2, size, size};
        plan.angle = shape == 0 ? 0 : -d.rotation_deg; // a dot looks the same turned
        const float reach = size * 0.75f;              // past the half diagonal of a turned box
        plan.footprint = {box_of(c.x - reach, c.y - reach, c.x + reach, c.y + reach, kSmoothing),
                          false};
        return plan;
    }

    void run(const Plan& plan) {
        switch (plan.kind) {
        case Plan::Kind::None:
            return;
        case Plan::Kind::Turned: {
            SDL_SetTextureColorMod(plan.texture, plan.r, plan.g, plan.b);
            SDL_SetTextureAlphaMod(plan.texture, plan.a);
            const SDL_Rect at{static_cast<int>(plan.dst.x), static_cast<int>(plan.dst.y),
                              static_cast<int>(plan.dst.w), static_cast<int>(plan.dst.h)};
            SDL_RenderCopy(renderer, plan.texture, nullptr, &at);
            return;
        }
        case Plan::Kind::Particle:
            SDL_SetTextureColorMod(plan.texture, plan.r, plan.g, plan.b);
            SDL_SetTextureAlphaMod(plan.texture, plan.a);
            if (plan.angle == 0)
                SDL_RenderCopyF(renderer, plan.texture, nullptr, &plan.dst);
            else
                SDL_RenderCopyExF(renderer, plan.texture, nullptr, &plan.dst, plan.angle, nullptr,
                                  SDL_FLIP_NONE);
            return;
        case Plan::Kind::Copy:
        case Plan::Kind::Shifted:
            break;
        }
        SDL_SetTextureColorMod(plan.texture, plan.r, plan.g, plan.b);
        SDL_SetTextureAlphaMod(plan.texture, plan.a);
        if (plan.nearest) SDL_SetTextureScaleMode(plan.texture, SDL_ScaleModeNearest);
        if (plan.kind == Plan::Kind::Shifted)
            run_shifted(plan);
        else
            SDL_RenderCopyExF(renderer, plan.texture, nullptr, &plan.dst, plan.angle, &plan.centre,
                              plan.flip);
        if (plan.nearest) SDL_SetTextureScaleMode(plan.texture, SDL_ScaleModeLinear);
    }

    // The box's raster in up to four pieces, each turned about the sprite's own pivot.
    void run_shifted(const Plan& plan) {
        const SDL_FRect& dst = plan.dst;
        OffsetPiece pieces[4];
        const int n = offset_pieces(dst.w, dst.h, plan.unit_w, plan.unit_h, plan.offset_x,
                                    plan.offset_y, (plan.flip & SDL_FLIP_HORIZONTAL) != 0,
                                    (plan.flip & SDL_FLIP_VERTICAL) != 0, pieces);
        const float kx = static_cast<float>(plan.tex_w) / dst.w;
        const float ky = static_cast<float>(plan.tex_h) / dst.h;
        for (int i = 0; i < n; ++i) {
            const OffsetPiece& q = pieces[i];
            const SDL_Rect src{static_cast<int>(std::lround(q.src_x * kx)),
                               static_cast<int>(std::lround(q.src_y * ky)),
                               std::max(1, static_cast<int>(std::lround(q.w * kx))),
                               std::max(1, static_cast<int>(std::lround(q.h * ky)))};
            const SDL_FRect at{dst.x + q.dst_x, dst.y + q.dst_y, q.w, q.h};
            const SDL_FPoint c{plan.centre.x - q.dst_x, plan.centre.y - q.dst_y};
            SDL_RenderCopyExF(renderer, plan.texture, &src, &at, plan.angle, &c, plan.flip);
        }
    }

    // Sky, then every call that may touch the box, clipped to it.
    void paint(const PixelBox& box, const ViewRect& view) {
        paint_layers(box, view, backdrop_count, plans.size());
    }

    // Calls [from, to) over the sky, or over the backdrop when it holds every call before
    // `from`, clipped to the box.
    void paint_layers(const PixelBox& box, const ViewRect& view, std::size_t from, std::size_t to) {
        const SDL_Rect clip{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        SDL_RenderSetClipRect(renderer, &clip);
        if (from > 0 && backdrop) {
            SDL_RenderCopy(renderer, backdrop, &clip, &clip);
        } else {
            from = 0;
            if (sky)
                for (int x = box.x0; x < box.x1; x += kSkyStrip) {
                    const int w = std::min(kSkyStrip, box.x1 - x);
                    const SDL_Rect src{0, box.y0 - view.y, w, clip.h},
                        to_rect{x, box.y0, w, clip.h};
                    SDL_RenderCopy(renderer, sky, &src, &to_rect);
                }
        }
        for (std::size_t i = from; i < to; ++i) {
            const Plan& plan = plans[i];
            if (plan.kind != Plan::Kind::None && overlap(plan.footprint.box, box)) run(plan);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void drop_backdrop() {
        if (backdrop) SDL_DestroyTexture(std::exchange(backdrop, nullptr));
        backdrop_count = 0;
        backdrop_plans.clear();
        backdrop_keys.clear();
    }

    // The backdrop still shows its calls as they are now.
    bool backdrop_holds() const {
        if (backdrop_count == 0 || backdrop_count > plans.size()) return false;
        for (std::size_t i = 0; i < backdrop_count; ++i)
            if (keys[i] != backdrop_keys[i] || !plans[i].same_call(backdrop_plans[i])) return false;
        return true;
    }

    // Frames a call must stay the same before it joins the backdrop: long enough that a part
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
        if (!backdrop) {
            backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, out_w, out_h);
            if (!backdrop) return;
            SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        }
        if (SDL_SetRenderTarget(renderer, backdrop) != 0) return drop_backdrop();
        const ViewRect& view = view_transform.view;
        backdrop_count = 0; // paint_layers starts from the sky
        paint_layers({view.x, view.y, view.x + view.w, view.y + view.h}, view, 0, settled);
        SDL_SetRenderTarget(renderer, nullptr);
        backdrop_count = settled;
        backdrop_plans.assign(plans.begin(), plans.begin() + static_cast<std::ptrdiff_t>(settled));
        backdrop_keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(settled));
    }

    void paint_all() {
        painted = static_cast<long long>(out_w) * out_h;
        const ViewRect& view = view_transform.view;
        paint({view.x, view.y, view.x + view.w, view.y + view.h}, view);
        draw_bars(sky_top, view, out_w, out_h);
    }

    void render(const RenderList& list) {
        int w = 0, h = 0;
        output_size(w, h);
        bool whole =
            !kept || !keeps_frame || w != out_w || h != out_h || !same_camera(camera, list.camera);
        if (w != cached_w || h != cached_h) {
            cache->clear(); // rasters were made for the old pixels-per-unit
            cached_w = w;
            cached_h = h;
        }
        out_w = w;
        out_h = h;
        camera = list.camera;
        view_transform = make_view_transform(list.camera, w, h);
        const ViewTransform& t = view_transform;
        const bool sky_changed = update_sky(list, t.view);
        if (sky_changed) whole = true;
        prepare(list, t);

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
                dirty.push_back(plan.footprint.box);
                changed_at[key] = frame_no;
            } else {
                const std::size_t was = it->second;
                const Plan& old = plans[was];
                still_there[was] = true;
                const bool reordered = any_matched && was < latest;
                latest = std::max(latest, was);
                any_matched = true;
                if (item.changed || reordered || !plan.same_call(old)) {
                    dirty.push_back(old.footprint.box);
                    dirty.push_back(plan.footprint.box);
                    changed_at[key] = frame_no;
                }
            }
            now.push_back(plan);
            now_keys.push_back(key);
        }
        for (std::size_t i = 0; i < plans.size(); ++i)
            if (!still_there[i]) {
                dirty.push_back(plans[i].footprint.box);
                changed_at.erase(keys[i]);
            }

        plans = std::move(now);
        keys = std::move(now_keys);
        index_of.clear();
        for (std::size_t i = 0; i < keys.size(); ++i)
            index_of.emplace(keys[i], i);
        ++frame_no;
        if (backdrop && (w != backdrop_w || h != backdrop_h ||
                         !same_camera(camera, backdrop_camera) || sky_changed))
            drop_backdrop();
        if (keeps_frame) {
            update_backdrop();
            backdrop_w = w;
            backdrop_h = h;
            backdrop_camera = camera;
        }

        // Sky and bars together cover every pixel, so there is no need to clear first.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        if (whole) {
            paint_all();
            kept = keeps_frame;
            return;
        }
        std::vector<Footprint> drawn;
        drawn.reserve(plans.size());
        for (const Plan& plan : plans)
            if (plan.kind != Plan::Kind::None) drawn.push_back(plan.footprint);
        const ViewRect& v = t.view;
        const PixelBox view{v.x, v.y, v.x + v.w, v.y + v.h};
        const std::vector<PixelBox> boxes = repaint_boxes(dirty, drawn, view);
        long long area = 0;
        for (const PixelBox& b : boxes)
            area += b.area();
        if (area * 2 > view.area()) { // most of the view: one pass is cheaper
            paint_all();
            return;
        }
        painted = area;
        for (const PixelBox& b : boxes)
            paint(b, v);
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
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    impl_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    impl_->renderer = create_renderer(impl_->window);
    if (!impl_->renderer) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        impl_->shut();
        return false;
    }
    SDL_RendererInfo info;
    impl_->turns_slowly =
        SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    impl_->keeps_frame = options.keep_frame && impl_->turns_slowly;
    impl_->cache = std::make_unique<TextureCache>(impl_->renderer, options.asset_dir);
    impl_->output_size(impl_->cached_w, impl_->cached_h);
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
    impl_->drawn = true;
    impl_->cache->next_frame();
    impl_->render(list);
}

void Window::present() {
    if (is_open()) SDL_RenderPresent(impl_->renderer);
}

Image Window::capture(std::string& error) {
    if (!is_open() || !impl_->drawn) {
        error = "no frame drawn yet";
        return {};
    }
    // A kept frame is read as it stands. Elsewhere the back buffer is undefined once presented,
    // so the last frame's calls are made again.
    if (!impl_->kept) impl_->paint_all();
    int w = 0, h = 0;
    impl_->output_size(w, h);
    Image image(w, h);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.argb.data(),
                             w * 4) != 0) {
        error = std::string("reading the frame: ") + SDL_GetError();
        return {};
    }
    for (std::uint32_t& p : image.argb)
        p |= 0xFF000000u; // the window is opaque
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
