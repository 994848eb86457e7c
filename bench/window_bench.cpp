// Frame time of stage 4 running in the SDL window at 1920x1280 on SDL's software renderer,
// against a bare SDL loop that only clears and presents a window of the same size; then the
// start-up time from process start to the first presented frame of stage 4.
//
//   bench_window [--frames N] [--starts N]
//
// Prints its figures and never fails on speed. It runs headless (dummy video, software
// renderer), so the figures are the drawing code's own cost, not a GPU's.
#include "app/game.h"
#include "app/options.h"
#include "app/session.h"
#include "engine/render/build_render_list.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/window.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1280;
constexpr int kStage = 4;
constexpr double kFrame = 1.0 / 60;
constexpr const char* kChildFlag = "--first-present";

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// steady_clock is CLOCK_MONOTONIC, shared by every process: a child's reading can be set
// against the parent's.
long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

lm::app::Options stage_options() {
    lm::app::Options o;
    o.scene = kStage;
    o.width = kWidth;
    o.height = kHeight;
    return o;
}

// The game's own start in a window, as little-mason does it, up to the stage's first frame.
struct Game {
    lm::app::Options options = stage_options();
    lm::app::Session session;
    lm::sdl::Window window;
    lm::sdl::Mixer mixer;
    lm::RenderList list;

    explicit Game(const std::string& asset_dir) : session(options, asset_dir) {}

    bool start(const std::string& asset_dir, std::string& error) {
        if (!session.prepare(error) || !session.check_content(error)) return false;
        lm::sdl::WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.asset_dir = asset_dir;
        if (!window.open(wo, error)) return false;
        mixer.open(); // silent without a device, as in the game
        session.engine().platform().quit = [] {};
        session.engine().load_scene(session.first_scene());
        return true;
    }

    void frame() {
        window.poll();
        session.engine().frame(kFrame);
        lm::build_render_list(session.engine(), list);
        window.draw(list);
        window.present();
    }
};

struct FrameTimes {
    double first_ms = 0;   // the first frame loads the scene and rasterises its art
    double mean_ms = 0;    // every frame after it
    std::size_t items = 0; // drawn in the last frame, to show the scene is really there
};

std::optional<FrameTimes> time_stage(const std::string& asset_dir, int frames, std::string& error) {
    Game game(asset_dir);
    if (!game.start(asset_dir, error)) return std::nullopt;
    if (game.window.pixel_width() != kWidth || game.window.pixel_height() != kHeight) {
        error = "the window is " + std::to_string(game.window.pixel_width()) + "x" +
                std::to_string(game.window.pixel_height());
        return std::nullopt;
    }
    FrameTimes t;
    auto start = Clock::now();
    game.frame();
    t.first_ms = ms_since(start);
    if (game.session.engine().scene_index() != kStage) {
        error = "stage 4 did not load";
        return std::nullopt;
    }
    start = Clock::now();
    for (int i = 0; i < frames; ++i)
        game.frame();
    t.mean_ms = ms_since(start) / frames;
    t.items = game.list.items.size();
    return t;
}

// The floor under any drawing: SDL clearing and presenting the same window, made the way the
// game's window makes it, and pumping events as the game does.
std::optional<double> time_bare_sdl(int frames, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    std::optional<double> mean;
    if (renderer) {
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i) {
            for (SDL_Event e; SDL_PollEvent(&e);) {
            }
            SDL_SetRenderDrawColor(renderer, 135, 206, 235, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        mean = ms_since(start) / frames;
    } else {
        error = std::string("SDL: ") + SDL_GetError();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return mean;
}

// Child side of the start-up timing: start the game, present stage 4 once, print the clock.
int first_present(const std::string& asset_dir) {
    Game game(asset_dir);
    std::string error;
    if (!game.start(asset_dir, error)) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    game.frame();
    std::printf("%lld\n", now_ns());
    return 0;
}

// Parent side: spawns the child and reads back when its first frame was presented.
std::optional<double> time_start(const std::string& asset_dir, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // This very program, however it was started.
    std::string self = "/proc/self/exe", flag = kChildFlag, dir = asset_dir;
    char* argv[] = {self.data(), flag.data(), dir.data(), nullptr};
    pid_t pid = 0;
    const long long spawned = now_ns();
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[64];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, n);
    close(fds[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
        error = "the start-up run failed";
        return std::nullopt;
    }
    return static_cast<double>(std::atoll(out.c_str()) - spawned) / 1e6;
}

int positive_arg(std::string_view flag, const char* value) {
    const int n = value ? std::atoi(value) : 0;
    if (n <= 0) {
        std::fprintf(stderr, "bench_window: %.*s takes a positive number\n",
                     static_cast<int>(flag.size()), flag.data());
        std::exit(2);
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    // Always the same set-up, whatever the shell has: no display, SDL's software renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return first_present(argv[2]);

    int frames = 600, starts = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--frames")
            frames = positive_arg(a, v), ++i;
        else if (a == "--starts")
            starts = positive_arg(a, v), ++i;
        else {
            std::fprintf(stderr, "usage: bench_window [--frames N] [--starts N]\n");
            return 2;
        }
    }
    const std::string asset_dir = lm::app::find_asset_dir(argv[0]);

    std::string error;
    const auto stage = time_stage(asset_dir, frames, error);
    if (!stage) {
        std::fprintf(stderr, "bench_window: stage 4: %s\n", error.c_str());
        return 1;
    }
    const auto bare = time_bare_sdl(frames, error);
    if (!bare) {
        std::fprintf(stderr, "bench_window: bare SDL: %s\n", error.c_str());
        return 1;
    }
    std::printf("window %dx%d, SDL software renderer, mean of %d frames\n", kWidth, kHeight,
                frames);
    std::printf("  stage 4 running (frame + draw + present): %8.3f ms per frame "
                "(first frame %.1f ms, %zu items drawn)\n",
                stage->mean_ms, stage->first_ms, stage->items);
    std::printf("  bare SDL clear + present:                 %8.3f ms per frame\n", *bare);
    std::printf("  ratio stage 4 / bare:                     %8.2f\n", stage->mean_ms / *bare);

    std::vector<double> times;
    for (int i = 0; i < starts; ++i) {
        const auto t = time_start(asset_dir, error);
        if (!t) {
            std::fprintf(stderr, "bench_window: %s\n", error.c_str());
            return 1;
        }
        times.push_back(*t);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up, process start to first presented frame of stage 4: median %.1f ms, "
                "min %.1f ms, max %.1f ms (%d runs)\n",
                times[times.size() / 2], times.front(), times.back(), starts);
    return 0;
}
