// The yardstick for the window's running cost in a real X server: a bare SDL program that
// fills its whole 1200x800 window surface and shows all of it, 60 times a second, through
// X11's shared-memory framebuffer. Runs until it is closed or killed, or for the seconds given
// as its one argument.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1200, 800, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto step = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = start;
    for (unsigned frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return SDL_Quit(), 0;
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return 1;
        // A colour that changes every frame, so nothing can be skipped as unchanged.
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 143, 211, static_cast<Uint8>(frame)));
        SDL_UpdateWindowSurface(window);
        if (seconds > 0 && clock::now() - start >= std::chrono::duration<double>(seconds)) break;
        next += step;
        std::this_thread::sleep_until(next);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
