// The yardstick for the game's start: a bare SDL program that opens the same window as the
// game (same size, flags and renderer choice), clears it, presents once and prints when, on
// the monotonic clock shared with the process that started it.
#include <SDL.h>

#include <chrono>
#include <cstdio>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1280,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 143, 211, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::printf("first frame presented at %lld ns\n", static_cast<long long>(ns.count()));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
