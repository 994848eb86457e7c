#pragma once
// How the window's painted pixels reach the screen. The window hands SDL only the rectangles
// that changed; on X11 the shared-memory framebuffer copies just those, while SDL's default
// there, a GL texture, uploads the whole window every frame (on Mesa's software rasteriser
// that was ten times the CPU and three times the memory of the whole game).

namespace lm::sdl {

// Sets the path the game prefers on `video_driver` (SDL_GetCurrentVideoDriver(), may be null)
// as a default: call it after SDL's video is up and before the window's surface is first
// taken. SDL_FRAMEBUFFER_ACCELERATION in the environment still decides (=1 for GL).
void choose_present_path(const char* video_driver);

} // namespace lm::sdl
