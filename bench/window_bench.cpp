// The game's own costs against bare yardsticks, each pair measured side by side in one run:
//   - window frames at 1920x1280: every scene with a play script (the title's way into stage 1,
//     then each stage's own) is played through in the game's window (which paints its own
//     pixels), and after every game frame a bare SDL loop clears and presents a second window
//     of the same size on SDL's software renderer;
//   - start-up to the first presented frame: the real little-mason against a bare SDL program
//     that opens the same window and presents once, started in turns; with the art kept from
//     an earlier run, and as a first run with nothing kept;
//   - a headless run of the whole game (title to the finale), start-up included, against the
//     game time it plays.
//
//   bench_window [--rounds N] [--starts N] [--only-frames | --only-starts]
//
// Prints a table and `row|figure|ours|yardstick|ratio|spread` lines for tools/run-benchmarks.sh;
// never fails on speed. Runs headless (dummy video, software renderer), so the figures are the
// drawing code's own cost, not a GPU's.
#include "app/heap.h"
#include "app/options.h"
#include "app/overlays.h"
#include "app/session.h"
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
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1280;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread spread_of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Scripted {
    std::string name;
    int scene = 0;
    std::string script;
};

// The title's way into stage 1, then every stage with a play script, as they exist.
std::vector<Scripted> scripted_scenes() {
    const fs::path tests = fs::path(LM_SOURCE_DIR) / "tests";
    std::vector<Scripted> out{
        {"title", 0, (tests / "chain" / "data" / "title_to_stage1.txt").string()}};
    for (int n = 1; n <= 10; ++n) {
        const fs::path play = tests / ("stage" + std::to_string(n)) / "data" / "play.txt";
        if (fs::exists(play)) out.push_back({"stage " + std::to_string(n), n, play.string()});
    }
    return out;
}

// The floor under any drawing: a window made the way the game's is, cleared and presented.
class BareWindow {
  public:
    bool open() {
        window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                   kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
        return renderer_ != nullptr;
    }
    ~BareWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    void frame() {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(renderer_, 143, 211, 255, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

struct FrameTimes {
    std::vector<double> game, bare; // ms, frame by frame
    std::vector<bool> still;        // the window painted nothing
    double painted = 0;             // pixels painted, over all frames
};

// One scene played through in the window as little-mason's window does it, a bare frame after
// each of its frames.
bool play(const Scripted& s, const std::string& assets, FrameTimes& out, std::string& error) {
    lm::app::Options options;
    options.scene = s.scene;
    options.script_file = s.script;
    options.width = kWidth;
    options.height = kHeight;
    options.fast = true;
    lm::app::Session session(options, assets);
    if (session.open() != 0) return error = "cannot start " + s.name, false;
    lm::sdl::Window window;
    if (!window.open({kWidth, kHeight, "bench", assets}, error)) return false;
    if (window.pixel_width() != kWidth || window.pixel_height() != kHeight)
        return error = "the window is not 1920x1280", false;
    BareWindow bare;
    if (!bare.open()) return error = std::string("bare window: ") + SDL_GetError(), false;
    lm::sdl::Mixer mixer;
    mixer.open(); // silent without a device, as in the game
    lm::Engine& engine = session.engine();
    engine.platform().open_url = [](const std::string&) {};
    engine.platform().quit = [] {};
    lm::app::Overlays overlays(engine, session.ads());
    engine.load_scene(session.first_scene());

    lm::headless::RunOptions run = session.run_options();
    lm::RenderList list;
    Clock::time_point start;
    const auto ads_frame = run.before_frame;
    run.before_frame = [&](lm::Engine& e) {
        start = Clock::now();
        window.poll();
        overlays.update();
        if (ads_frame) ads_frame(e);
    };
    run.after_frame = [&](lm::Engine&) {
        overlays.compose(list);
        window.draw(list);
        window.present();
        const auto game_end = Clock::now();
        out.game.push_back(ms_between(start, game_end));
        out.still.push_back(window.painted_pixels() == 0);
        out.painted += static_cast<double>(window.painted_pixels());
        bare.frame();
        out.bare.push_back(ms_between(game_end, Clock::now()));
    };
    const lm::headless::RunResult result = lm::headless::run(engine, run, nullptr);
    mixer.let_go();
    if (result.status != 0) return error = s.name + ": " + result.message, false;
    return true;
}

struct Ratios {
    std::vector<double> all, still, game_ms, bare_ms, still_game_ms, still_bare_ms;
    std::size_t frames = 0, still_frames = 0;
    double painted_share = 0; // of the window, per frame
};

void add_round(const FrameTimes& t, Ratios& r) {
    double game = 0, bare = 0, sgame = 0, sbare = 0;
    std::size_t still = 0;
    for (std::size_t i = 0; i < t.game.size(); ++i) {
        game += t.game[i];
        bare += t.bare[i];
        if (t.still[i]) {
            sgame += t.game[i];
            sbare += t.bare[i];
            ++still;
        }
    }
    const double n = static_cast<double>(t.game.size());
    r.frames = t.game.size();
    r.painted_share = t.painted / n / (static_cast<double>(kWidth) * kHeight);
    r.all.push_back(game / bare);
    r.game_ms.push_back(game / n);
    r.bare_ms.push_back(bare / n);
    r.still_frames = still;
    if (still > 0) {
        r.still.push_back(sgame / sbare);
        r.still_game_ms.push_back(sgame / static_cast<double>(still));
        r.still_bare_ms.push_back(sbare / static_cast<double>(still));
    }
}

void row(const std::string& figure, const std::string& ours, const std::string& yardstick,
         double ratio, const std::string& spread) {
    std::printf("row|%s|%s|%s|%.2f|%s\n", figure.c_str(), ours.c_str(), yardstick.c_str(), ratio,
                spread.c_str());
}

std::string fmt(const char* f, double a, double b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

int frames_part(const std::string& assets, int rounds) {
    const std::vector<Scripted> scenes = scripted_scenes();
    std::vector<Ratios> per(scenes.size());
    Ratios whole, still_all;
    for (int r = 0; r < rounds; ++r) {
        FrameTimes all;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            FrameTimes t;
            std::string error;
            if (!play(scenes[i], assets, t, error)) {
                std::fprintf(stderr, "bench_window: %s\n", error.c_str());
                return 1;
            }
            add_round(t, per[i]);
            all.game.insert(all.game.end(), t.game.begin(), t.game.end());
            all.bare.insert(all.bare.end(), t.bare.begin(), t.bare.end());
            all.still.insert(all.still.end(), t.still.begin(), t.still.end());
            all.painted += t.painted;
        }
        add_round(all, whole);
    }
    std::printf("window frames, %dx%d, against SDL's software renderer: each scene's script played "
                "through "
                "(%d rounds), a bare clear + present after every frame\n",
                kWidth, kHeight, rounds);
    std::printf("  %-9s %7s %10s %10s %8s %15s %8s %10s %8s %9s\n", "scene", "frames", "game ms",
                "bare ms", "ratio", "(min-max)", "still", "still ms", "ratio", "painted");
    auto print = [&](const std::string& name, const Ratios& r) {
        const Spread all = spread_of(r.all), still = spread_of(r.still);
        std::printf("  %-9s %7zu %10.3f %10.3f %8.2f %15s %8zu %10.3f %8.2f %8.1f%%\n",
                    name.c_str(), r.frames, spread_of(r.game_ms).median,
                    spread_of(r.bare_ms).median, all.median,
                    fmt("(%.2f-%.2f)", all.min, all.max).c_str(), r.still_frames,
                    spread_of(r.still_game_ms).median, still.median, 100 * r.painted_share);
    };
    for (std::size_t i = 0; i < scenes.size(); ++i)
        print(scenes[i].name, per[i]);
    print("all", whole);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Spread s = spread_of(per[i].all);
        row("window frame, " + scenes[i].name, fmt("%.3f ms", spread_of(per[i].game_ms).median),
            fmt("%.3f ms bare", spread_of(per[i].bare_ms).median), s.median,
            fmt("%.2f-%.2f", s.min, s.max));
    }
    const Spread w = spread_of(whole.all), st = spread_of(whole.still);
    row("window frame, every scene", fmt("%.3f ms", spread_of(whole.game_ms).median),
        fmt("%.3f ms bare", spread_of(whole.bare_ms).median), w.median,
        fmt("%.2f-%.2f", w.min, w.max));
    row("window frame, nothing moving (" + std::to_string(whole.still_frames) + " frames)",
        fmt("%.3f ms", spread_of(whole.still_game_ms).median),
        fmt("%.3f ms bare", spread_of(whole.still_bare_ms).median), st.median,
        fmt("%.2f-%.2f", st.min, st.max));
    return 0;
}

// Starts a program with its output on a pipe; returns its output once it has ended, or
// nothing when it failed. `took_ms` is the time from the spawn to its end.
std::optional<std::string> run_program(std::vector<std::string> args, long long& spawned,
                                       double& took_ms) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    spawned = now_ns();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    took_ms = ms_between(start, Clock::now());
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// Milliseconds from the spawn to the "first frame presented at N ns" the program printed.
std::optional<double> first_present(std::vector<std::string> args) {
    long long spawned = 0;
    double took = 0;
    const auto out = run_program(std::move(args), spawned, took);
    if (!out) return std::nullopt;
    const auto at = out->find("first frame presented at ");
    if (at == std::string::npos) return std::nullopt;
    const long long ns = std::atoll(out->c_str() + at + std::strlen("first frame presented at "));
    return static_cast<double>(ns - spawned) / 1e6;
}

int starts_part(int starts) {
    const fs::path dir = fs::temp_directory_path() / ("lm-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string one_frame = (dir / "one_frame.txt").string();
    std::ofstream(one_frame) << "# nothing: the run ends after its first frame\n";
    setenv("LITTLE_MASON_REPORT_FIRST_FRAME", "1", 1);
    struct Start {
        std::string name;
        std::vector<std::string> args;
        bool first_run = false; // nothing kept from an earlier run: every picture drawn anew
    };
    const Start game_starts[] = {
        {"title", {LM_GAME_EXE, "--size", "1920x1280", "--script", one_frame}},
        {"stage 4", {LM_GAME_EXE, "--scene", "4", "--size", "1920x1280", "--script", one_frame}},
        {"title, first run", {LM_GAME_EXE, "--size", "1920x1280", "--script", one_frame}, true}};
    // The game keeps the rasters of a scene's first frame in the user's cache folder; the
    // bench gives it one of its own, filled by an untimed start of each scene first.
    const std::string kept = (dir / "kept").string();
    setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    for (const Start& g : game_starts)
        if (!g.first_run) first_present(g.args);
    int status = 0;
    std::printf("start-up to the first presented frame, %d starts each, in turns with a bare SDL "
                "program opening the same window\n",
                starts);
    for (const Start& g : game_starts) {
        std::vector<double> game, bare, ratio;
        for (int i = 0; i < starts && status == 0; ++i) {
            // In turns, and each pair in both orders, so neither side always goes first.
            std::optional<double> b, t;
            const std::string fresh = (dir / ("fresh-" + std::to_string(i))).string();
            setenv("XDG_CACHE_HOME", g.first_run ? fresh.c_str() : kept.c_str(), 1);
            if (i % 2 == 0) {
                b = first_present({LM_BARE_EXE});
                t = first_present(g.args);
            } else {
                t = first_present(g.args);
                b = first_present({LM_BARE_EXE});
            }
            if (!b || !t) {
                std::fprintf(stderr, "bench_window: a start of %s failed\n", g.name.c_str());
                status = 1;
                break;
            }
            game.push_back(*t);
            bare.push_back(*b);
            ratio.push_back(*t / *b);
        }
        if (status) break;
        const Spread gs = spread_of(game), bs = spread_of(bare), rs = spread_of(ratio);
        std::printf("  %-16s game median %6.1f ms (%.1f-%.1f), bare median %6.1f ms (%.1f-%.1f), "
                    "ratio %.2f (%.2f-%.2f)\n",
                    g.name.c_str(), gs.median, gs.min, gs.max, bs.median, bs.min, bs.max, rs.median,
                    rs.min, rs.max);
        row("first frame, " + g.name, fmt("%.1f ms", gs.median), fmt("%.1f ms bare", bs.median),
            rs.median, fmt("%.2f-%.2f", rs.min, rs.max));
    }
    unsetenv("LITTLE_MASON_REPORT_FIRST_FRAME");
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir);
    return status;
}

// Title to the finale: the title's way in, every stage's script, stage 10's up to "home".
std::string whole_game_script() {
    const fs::path tests = fs::path(LM_SOURCE_DIR) / "tests";
    std::string s = read_file(tests / "chain" / "data" / "title_to_stage1.txt");
    for (int n = 1; n <= 10; ++n) {
        const fs::path play = tests / ("stage" + std::to_string(n)) / "data" / "play.txt";
        if (!fs::exists(play)) break;
        std::string part = read_file(play);
        if (n == 10) part = part.substr(0, part.find("# -- home"));
        s += part;
    }
    return s;
}

int headless_part(int runs) {
    const fs::path dir = fs::temp_directory_path() / ("lm-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string script = (dir / "game.txt").string(), trace = (dir / "trace.jsonl").string();
    std::ofstream(script) << whole_game_script();
    long long spawned = 0;
    double took = 0;
    // Once with a trace, untimed, for the game time it covers.
    if (!run_program(
            {LM_GAME_EXE, "--headless", "--script", script, "--seconds", "3000", "--trace", trace},
            spawned, took)) {
        std::fprintf(stderr, "bench_window: the headless run failed\n");
        return 1;
    }
    double game_s = 0;
    {
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (const auto at = line.find("\"t\":"); at != std::string::npos)
                game_s = std::max(game_s, std::atof(line.c_str() + at + 4));
    }
    std::vector<double> wall, factor;
    for (int i = 0; i < runs; ++i) {
        if (!run_program({LM_GAME_EXE, "--headless", "--script", script, "--seconds", "3000"},
                         spawned, took)) {
            std::fprintf(stderr, "bench_window: the headless run failed\n");
            return 1;
        }
        wall.push_back(took);
        factor.push_back(game_s * 1000 / took);
    }
    fs::remove_all(dir);
    const Spread w = spread_of(wall), f = spread_of(factor);
    std::printf("headless, the whole game (title to the finale, %.1f s of game time), start-up "
                "included, %d runs: median %.1f ms (%.1f-%.1f), %.0fx real time (%.0f-%.0f)\n",
                game_s, runs, w.median, w.min, w.max, f.median, f.min, f.max);
    row("headless whole game, x real time", fmt("%.1f ms", w.median), fmt("%.1f s of game", game_s),
        f.median, fmt("%.0f-%.0f", f.min, f.max));
    return 0;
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
    lm::app::keep_big_blocks_in_heap(); // as the game's window program does
    int rounds = 3, starts = 9;
    bool frames = true, start_up = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--rounds")
            rounds = positive_arg(a, v), ++i;
        else if (a == "--starts")
            starts = positive_arg(a, v), ++i;
        else if (a == "--only-frames")
            start_up = false;
        else if (a == "--only-starts")
            frames = false;
        else {
            std::fprintf(stderr, "usage: bench_window [--rounds N] [--starts N] [--only-frames | "
                                 "--only-starts]\n");
            return 2;
        }
    }
    const std::string assets = (fs::path(LM_SOURCE_DIR) / "assets").string();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_window: SDL video: %s\n", SDL_GetError());
        return 1;
    }
    if (frames && frames_part(assets, rounds) != 0) return 1;
    if (start_up && (starts_part(starts) != 0 || headless_part(starts) != 0)) return 1;
    return 0;
}
