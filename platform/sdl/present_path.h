#pragma once
// How the window's painted pixels reach the screen. The window hands SDL only the rectangles
// that changed; on X11 the shared-memory framebuffer copies just those, while SDL's default
// there, a GL texture, uploads the whole window every frame (on Mesa's software rasteriser
// that was ten times the CPU and three times the memory of the whole game).
#include <string_view>

namespace lm::sdl {

// The SDL_FRAMEBUFFER_ACCELERATION value the game prefers on a video driver, or nullptr to
// leave SDL's own choice (where GL or another accelerated path is the only one).
const char* preferred_framebuffer(std::string_view video_driver);

// Sets the preference as a default, after SDL's video is up and before the window's surface is
// first taken. SDL_FRAMEBUFFER_ACCELERATION in the environment still decides (=1 for GL).
void choose_present_path();

} // namespace lm::sdl
