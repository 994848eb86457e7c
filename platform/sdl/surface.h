#pragma once
// The SDL side of the window: the window itself, its events turned into input, the pixels we
// paint into and handing them to the display. No renderer: the pixels are painted by us
// (compositor.h), so no GPU is needed.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_list.h"
#include "platform/sdl/compositor.h"
#include "platform/sdl/input.h"
#include "platform/sdl/paint.h"

namespace lm::sdl {

struct WindowOptions;

class Surface {
  public:
    Surface() = default;
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A resizable window of the options' size and title, or full screen as they say.
    bool open(const WindowOptions& options, std::string& error);
    void close();
    bool is_open() const { return window_ != nullptr; }

    // Pumps SDL's events; pointer positions are placed in the view of a camera of this aspect.
    InputFrame poll(float aspect);

    bool minimized() const;
    // Blocks while minimized; false when the window was closed meanwhile (poll() reports it).
    bool wait_while_minimized();
    void set_fullscreen(bool on);
    bool fullscreen() const;

    // The window's size in output pixels (more than its size on a high-density screen).
    void output_size(int& w, int& h) const;

    // The frame to paint this draw into: the window's own pixels when they are as we paint
    // them, else ours (converted on present). None when SDL has no surface to give.
    std::optional<PaintTarget> take_frame();
    // The frame now holds a whole painted frame, kept until something takes it away (a new
    // surface, an expose).
    void frame_painted() { kept_ = true; }

    // Hands what was painted to the display.
    void present(const Painted& painted);

    // The last painted frame's pixels; empty when there is none.
    Image capture() const;

  private:
    InputGeometry geometry(float aspect) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // the window's pixels, as SDL last gave them
    void* surface_pixels_ = nullptr; // its pixels then
    Frame frame_;
    std::vector<std::uint32_t> own_pixels_; // when SDL's pixels are of another format
    bool kept_ = false;                     // the frame holds the last frame painted
    InputTranslator input_;
    std::vector<SDL_Rect> shown_;
};

} // namespace lm::sdl
