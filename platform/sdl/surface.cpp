#include "platform/sdl/surface.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/sdl/present_path.h"
#include "platform/sdl/window.h"

namespace lm::sdl {

namespace {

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

// The window's own pixels are 32-bit RGB as we paint them.
bool paints_directly(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
           f->Bmask == 0x000000FFu && s->pitch % 4 == 0;
}

// The window's size made to fit the screen's room for windows, with some to spare for its
// frame: 1200x800 runs off a 1366x768 laptop's screen once the desktop's panel is there. The
// dummy and offscreen drivers have no screen to fit (their display is made up).
void fit_screen(int& w, int& h) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "dummy" || name == "offscreen") return;
    SDL_Rect room;
    if (SDL_GetDisplayUsableBounds(0, &room) != 0 || room.w <= 0 || room.h <= 0) return;
    constexpr double kSpare = 0.9;
    const double scale = std::min({1.0, kSpare * room.w / w, kSpare * room.h / h});
    w = std::max(1, static_cast<int>(std::lround(w * scale)));
    h = std::max(1, static_cast<int>(std::lround(h * scale)));
}

} // namespace

Surface::~Surface() { close(); }

bool Surface::open(const WindowOptions& options, std::string& error) {
    close();
    // Touches are read as touches; a mouse must not pretend to be a finger as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back key comes to us as a key (it goes back a screen) instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    choose_present_path(SDL_GetCurrentVideoDriver());
    int w = std::max(1, options.width), h = std::max(1, options.height);
    if (options.fit_screen) fit_screen(w, h);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void Surface::close() {
    surface_ = nullptr;
    surface_pixels_ = nullptr;
    frame_ = {};
    own_pixels_.clear();
    shown_.clear();
    kept_ = false;
    if (window_) {
        SDL_DestroyWindow(std::exchange(window_, nullptr));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Surface::output_size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
}

InputGeometry Surface::geometry(float aspect) const {
    InputGeometry g;
    SDL_GetWindowSize(window_, &g.window_w, &g.window_h);
    output_size(g.pixel_w, g.pixel_h);
    g.view = letterbox(g.pixel_w, g.pixel_h, aspect);
    return g;
}

InputFrame Surface::poll(float aspect) {
    InputFrame frame;
    if (!window_) {
        frame.quit = true;
        return frame;
    }
    input_.set_geometry(geometry(aspect));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            input_.set_geometry(geometry(aspect));
        if (e.type == SDL_WINDOWEVENT && loses_pixels(e.window.event)) kept_ = false;
        input_.handle(e, frame);
    }
    return frame;
}

bool Surface::minimized() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Surface::wait_while_minimized() {
    if (minimized()) kept_ = false; // the pixels may not survive it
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

void Surface::set_fullscreen(bool on) {
    if (!window_ || fullscreen() == on) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Surface::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// A new surface (the window was resized) holds nothing of the last frame.
std::optional<PaintTarget> Surface::take_frame() {
    SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!s) return std::nullopt;
    // SDL makes a new surface after a resize, often at the old one's address and, once the
    // window manager is done, of the size we painted last: its pixels tell (without them a
    // full-screen toggle painted into the freed ones).
    if (s != surface_ || s->pixels != surface_pixels_ || s->w != frame_.width ||
        s->h != frame_.height) {
        surface_pixels_ = s->pixels;
        surface_ = s;
        kept_ = false;
        if (paints_directly(s)) {
            own_pixels_.clear();
            frame_ = {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
        } else {
            own_pixels_.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h),
                               0xFF000000u);
            frame_ = {own_pixels_.data(), s->w, s->h, s->w};
        }
    }
    if (!frame_.pixels) return std::nullopt;
    return PaintTarget{frame_, kept_};
}

// Converted first when it was painted in our own pixels.
void Surface::present(const Painted& painted) {
    if (!surface_ || (!painted.all && painted.boxes.empty())) return;
    shown_.clear();
    if (painted.all)
        shown_.push_back({0, 0, frame_.width, frame_.height});
    else
        for (const PixelBox& b : painted.boxes)
            shown_.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (!own_pixels_.empty()) {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        const int bpp = surface_->format->BytesPerPixel;
        for (const SDL_Rect& r : shown_)
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, frame_.row(r.y) + r.x,
                              frame_.pitch * 4, surface_->format->format,
                              static_cast<std::uint8_t*>(surface_->pixels) + r.y * surface_->pitch +
                                  r.x * bpp,
                              surface_->pitch);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    }
    SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
}

Image Surface::capture() const {
    if (!frame_.pixels) return {};
    Image image(frame_.width, frame_.height);
    for (int y = 0; y < frame_.height; ++y)
        for (int x = 0; x < frame_.width; ++x)
            image.at(x, y) = frame_.row(y)[x] | 0xFF000000u; // the window is opaque
    return image;
}

} // namespace lm::sdl
