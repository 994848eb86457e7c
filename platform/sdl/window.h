#pragma once
// The game's window on desktop and phone: it draws a RenderList letterboxed to the camera's
// aspect, turns mouse, touch and keys into InputFrames, and saves screenshots.
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/render_list.h"
#include "platform/sdl/input.h"

namespace lm::sdl {

struct WindowOptions {
    int width = 1200, height = 800;
    std::string title = "Little Mason";
    std::string asset_dir; // where relative art paths are looked up
    // Where rasters of each scene's first frame are kept between runs (RasterStore); empty
    // keeps none.
    std::string art_store;
    // Paint again only what changed since the last frame; false paints every frame whole.
    bool keep_frame = true;
    // Opens full screen on its display (at the display's pixels), not as a window.
    bool fullscreen = false;
    // A window bigger than the screen's room for windows is made smaller, keeping its shape.
    bool fit_screen = false;
};

class Window {
  public:
    Window();
    ~Window();
    Window(Window&&) noexcept;
    Window& operator=(Window&&) noexcept;

    // A resizable window (or full screen, as the options say) whose pixels we paint ourselves
    // (paint.h): no renderer, no GPU needed.
    bool open(const WindowOptions& options, std::string& error);
    bool is_open() const;

    InputFrame poll(); // pumps SDL's events

    bool minimized() const;
    // Blocks while the window is minimized, so no frame and no game time passes; false when
    // the window was closed meanwhile (poll() then reports it).
    bool wait_while_minimized();

    // Full screen on the window's display, or back to the window it was.
    void set_fullscreen(bool on);
    bool fullscreen() const;

    // Sky, items and letterbox bars; where the last frame is kept, only what changed.
    void draw(const RenderList& list);
    void present();

    // Writes the last drawn frame.
    bool save_png(const std::string& path, std::string& error);
    // The last drawn frame's pixels; empty, with a message in `error`, when there is none.
    Image capture(std::string& error);

    // Pixels the last draw painted: the whole window, or only what changed where the frame is
    // kept (0 when nothing did). For measuring.
    long long painted_pixels() const;

    int pixel_width() const;
    int pixel_height() const;

    void close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lm::sdl
