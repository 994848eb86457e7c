#include "platform/sdl/present_path.h"

#include <SDL.h>

#include <string_view>

namespace lm::sdl {

void choose_present_path(const char* video_driver) {
    // X11's own framebuffer (shared memory where the server is local, else plain image
    // requests) honours the changed rectangles. Elsewhere (Wayland, macOS, Windows, phones)
    // SDL's choice stands: its accelerated path is the only one it offers there, or runs on
    // the GPU.
    if (!video_driver || std::string_view(video_driver) != "x11") return;
    // A plain SDL_SetHint gives way to the environment variable of the same name.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace lm::sdl
