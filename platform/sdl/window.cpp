#include "platform/sdl/window.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/particle_art.h"
#include "platform/sdl/png_file.h"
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

struct Band {
    int y0, y1;
    std::uint32_t argb;
};

// The sky's vertical gradient as runs of rows of one colour: a few dozen flat fills cost far
// less than copying a full-view picture every frame.
std::vector<Band> sky_bands(int height, const Rgba& top, const Rgba& bottom) {
    std::vector<Band> bands;
    for (int y = 0; y < height; ++y) {
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
        const std::uint32_t c = to_argb(lerp(top, bottom, t));
        if (!bands.empty() && bands.back().argb == c)
            bands.back().y1 = y + 1;
        else
            bands.push_back({y, y + 1, c});
    }
    return bands;
}

void fill(SDL_Renderer* r, const SDL_Rect& rect, std::uint32_t argb) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), 255);
    SDL_RenderFillRect(r, &rect);
}

void tint(SDL_Texture* texture, const Rgba& c) {
    SDL_SetTextureColorMod(texture, to_byte(c.r), to_byte(c.g), to_byte(c.b));
    SDL_SetTextureAlphaMod(texture, to_byte(c.a));
}

bool same_colour(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

SDL_RendererFlip flip_of(const SpritePlacement& p) {
    return static_cast<SDL_RendererFlip>((p.flip_x ? SDL_FLIP_HORIZONTAL : 0) |
                                         (p.flip_y ? SDL_FLIP_VERTICAL : 0));
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    // SDL reads SDL_RENDER_DRIVER from the environment itself; with no display (the dummy
    // video driver) only the software renderer can work.
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // SDL's software renderer turns and mirrors pictures pixel by pixel every frame, so there
    // art that stays turned gets a raster drawn already turned.
    bool turns_slowly = false;
    std::unique_ptr<TextureCache> cache;
    InputTranslator input;

    int cached_w = 0, cached_h = 0; // output size the textures were rasterised for
    std::vector<Band> sky;          // rows of the view's height
    int sky_h = -1;
    Rgba sky_top, sky_bottom;
    SDL_Texture* particles[2] = {nullptr, nullptr};

    RenderList last;
    bool drawn = false;

    ~Impl() { shut(); }

    void shut() {
        cache.reset();
        for (SDL_Texture*& t : particles)
            if (t) SDL_DestroyTexture(std::exchange(t, nullptr));
        if (renderer) SDL_DestroyRenderer(std::exchange(renderer, nullptr));
        if (window) {
            SDL_DestroyWindow(std::exchange(window, nullptr));
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        drawn = false;
    }

    void output_size(int& w, int& h) const {
        w = h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    }

    InputGeometry geometry(const ViewCamera& camera) const {
        InputGeometry g;
        SDL_GetWindowSize(window, &g.window_w, &g.window_h);
        output_size(g.pixel_w, g.pixel_h);
        g.view = letterbox(g.pixel_w, g.pixel_h, camera.aspect);
        return g;
    }

    void draw_sky(const RenderList& list, const ViewRect& view) {
        if (sky_h != view.h || !same_colour(sky_top, list.sky_top) ||
            !same_colour(sky_bottom, list.sky_bottom)) {
            sky = sky_bands(view.h, list.sky_top, list.sky_bottom);
            sky_h = view.h;
            sky_top = list.sky_top;
            sky_bottom = list.sky_bottom;
        }
        for (const Band& b : sky)
            fill(renderer, {view.x, view.y + b.y0, view.w, b.y1 - b.y0}, b.argb);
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

    void draw_sprite(const DrawSprite& s, const ViewTransform& t) {
        if (!(s.color.a > 0)) return;
        const SpritePlacement p = place_sprite(s, t);
        if (p.w < kSmallestDrawn || p.h < kSmallestDrawn || !may_touch_view(p, t.view)) return;
        // Whole pixels, so a raster of the box's own size is copied without scaling.
        const SDL_FRect dst{std::round(p.x), std::round(p.y), std::max(1.0f, std::round(p.w)),
                            std::max(1.0f, std::round(p.h))};
        ArtBox box{static_cast<int>(dst.w), static_cast<int>(dst.h)};
        box.outline = s.outline;
        if (s.tiled) {
            box.tile_w = std::fabs(s.tile_width) * t.pixels_per_unit;
            box.tile_h = std::fabs(s.tile_height) * t.pixels_per_unit;
        }
        const bool upright = p.angle_cw_deg == 0 && !p.flip_x && !p.flip_y;
        const bool shifted = wrap_unit(s.offset_x) != 0 || wrap_unit(s.offset_y) != 0;
        if (!upright && turns_slowly && !shifted) {
            const CachedTexture tex = cache->turned(s.art, box, p.angle_cw_deg, p.flip_x, p.flip_y);
            if (tex.texture) {
                const PixelPoint c = box_centre(p);
                const SDL_Rect at{static_cast<int>(std::lround(c.x - tex.width / 2.0f)),
                                  static_cast<int>(std::lround(c.y - tex.height / 2.0f)), tex.width,
                                  tex.height};
                tint(tex.texture, s.color);
                SDL_RenderCopy(renderer, tex.texture, nullptr, &at);
                return;
            }
        }
        const CachedTexture tex = cache->upright(s.art, box);
        if (!tex.texture) return;
        tint(tex.texture, tex.placeholder ? Rgba{1, 1, 1, s.color.a} : s.color);
        const SDL_FPoint centre{p.center_x + (p.x - dst.x), p.center_y + (p.y - dst.y)};
        // While a sprite turns, the software renderer turns it every frame: without smoothing
        // that costs about a third as much, and the edges' steps don't show in motion. Once it
        // holds still it gets a smooth raster drawn already turned (above).
        const bool turning_slowly = !upright && turns_slowly;
        if (turning_slowly) SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeNearest);
        if (shifted)
            draw_shifted(s, tex, dst, centre, p, box);
        else
            SDL_RenderCopyExF(renderer, tex.texture, nullptr, &dst, p.angle_cw_deg, &centre,
                              flip_of(p));
        if (turning_slowly) SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
    }

    // The box's raster in up to four pieces, each turned about the sprite's own pivot.
    void draw_shifted(const DrawSprite& s, const CachedTexture& tex, const SDL_FRect& dst,
                      SDL_FPoint centre, const SpritePlacement& p, const ArtBox& box) {
        const float unit_w = box.tiled() ? box.tile_w : dst.w;
        const float unit_h = box.tiled() ? box.tile_h : dst.h;
        OffsetPiece pieces[4];
        const int n = offset_pieces(dst.w, dst.h, unit_w, unit_h, s.offset_x, s.offset_y, p.flip_x,
                                    p.flip_y, pieces);
        const float kx = static_cast<float>(tex.width) / dst.w;
        const float ky = static_cast<float>(tex.height) / dst.h;
        for (int i = 0; i < n; ++i) {
            const OffsetPiece& q = pieces[i];
            const SDL_Rect src{static_cast<int>(std::lround(q.src_x * kx)),
                               static_cast<int>(std::lround(q.src_y * ky)),
                               std::max(1, static_cast<int>(std::lround(q.w * kx))),
                               std::max(1, static_cast<int>(std::lround(q.h * ky)))};
            const SDL_FRect at{dst.x + q.dst_x, dst.y + q.dst_y, q.w, q.h};
            const SDL_FPoint c{centre.x - q.dst_x, centre.y - q.dst_y};
            SDL_RenderCopyExF(renderer, tex.texture, &src, &at, p.angle_cw_deg, &c, flip_of(p));
        }
    }

    void draw_particle(const DrawParticle& d, const ViewTransform& t) {
        if (!(d.color.a > 0)) return;
        const float size = d.size * t.pixels_per_unit;
        if (size < kSmallestDrawn) return;
        const int shape = d.shape == 1 ? 1 : 0;
        SDL_Texture*& tex = particles[shape];
        if (!tex) {
            tex = upload_texture(
                renderer, make_particle_image(static_cast<ParticleShape>(shape), kParticlePixels));
            if (!tex) return;
        }
        const PixelPoint c = t.to_pixel(d.x, d.y);
        tint(tex, d.color);
        const SDL_FRect dst{c.x - size / 2, c.y - size / 2, size, size};
        if (shape == 0)
            SDL_RenderCopyF(renderer, tex, nullptr, &dst); // a dot looks the same turned
        else
            SDL_RenderCopyExF(renderer, tex, nullptr, &dst, -d.rotation_deg, nullptr,
                              SDL_FLIP_NONE);
    }

    void render(const RenderList& list) {
        int w = 0, h = 0;
        output_size(w, h);
        if (w != cached_w || h != cached_h) {
            cache->clear(); // rasters were made for the old pixels-per-unit
            cached_w = w;
            cached_h = h;
        }
        const ViewTransform t = make_view_transform(list.camera, w, h);

        // Sky and bars together cover every pixel, so there is no need to clear first.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        draw_sky(list, t.view);
        // Parts waiting off-view for their tween are clipped, so they never show on the bars.
        const SDL_Rect clip{t.view.x, t.view.y, t.view.w, t.view.h};
        SDL_RenderSetClipRect(renderer, &clip);
        for (const DrawItem& item : list.items) {
            if (item.kind == DrawItem::Kind::Sprite)
                draw_sprite(item.sprite, t);
            else
                draw_particle(item.particle, t);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        draw_bars(list.sky_top, t.view, w, h);
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;

bool Window::open(const WindowOptions& options, std::string& error) {
    close();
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
    const ViewCamera& camera = impl_->last.camera;
    impl_->input.set_geometry(impl_->geometry(camera));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            impl_->input.set_geometry(impl_->geometry(camera));
        impl_->input.handle(e, frame);
    }
    return frame;
}

bool Window::minimized() const {
    return is_open() && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::wait_while_minimized() {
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
    impl_->last = list;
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
    // The back buffer is undefined once presented, so the last frame is drawn again, as the
    // same frame: the cache makes the same choices it made then.
    impl_->render(impl_->last);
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
