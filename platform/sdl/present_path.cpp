#include "platform/sdl/present_path.h"

#include <SDL.h>

namespace lm::sdl {

const char* preferred_framebuffer(std::string_view video_driver) {
    // X11's own framebuffer (shared memory where the server is local, else plain image
    // requests) honours the changed rectangles. Elsewhere (Wayland, macOS, Windows, phones)
    // SDL's choice stands: its accelerated path is the only one it offers there, or runs on
    // the GPU.
    return video_driver == "x11" ? "0" : nullptr;
}

void choose_present_path() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* value = preferred_framebuffer(driver ? driver : "");
    // A plain SDL_SetHint gives way to the environment variable of the same name.
    if (value) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, value);
}

} // namespace lm::sdl
