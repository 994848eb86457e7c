// The window in a real X server, as people run it: it presents through X11's own framebuffer
// and loads no GL (Mesa's software GL cost ten times the CPU and three times the memory), unless
// the player asks for GL. Under a window manager, with real key presses: F11 and Alt+Enter
// toggle full screen, drawn at the screen's own pixels with the picture's 3:2 kept between
// bars, and a window that would not fit the screen is made smaller.
#include "engine/render/view.h"
#include "platform/sdl/png_file.h"
#include "tests/support/run_game.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

TEST(WindowInX, PresentsWithoutGlUnlessThePlayerAsksForIt) {
    if (!Xvfb::has("Xvfb") || !Xvfb::has("xprop")) GTEST_SKIP() << "no Xvfb or xprop here";
    Xvfb x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const struct {
        const char* environment; // SDL_FRAMEBUFFER_ACCELERATION, or null for the game's default
        bool gl;
    } cases[] = {{nullptr, false}, {"1", true}};
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = asan ? asan : "";
    for (const auto& c : cases) {
        if (c.environment) setenv("SDL_FRAMEBUFFER_ACCELERATION", c.environment, 1);
        // Mesa's GL driver, unloaded at the end, leaves what it allocated behind, where a
        // leak checker can no longer tell whose it was: not ours to look for.
        if (c.gl) setenv("ASAN_OPTIONS", (asan_options + ":detect_leaks=0").c_str(), 1);
        // The loader lists every library opened, linked or loaded later.
        setenv("LD_DEBUG", "libs", 1);
        const GameRun run = run_game("wait 0.5\n", {"--scene", "4"}, false);
        unsetenv("LD_DEBUG");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        if (asan)
            setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
        const std::string which = c.environment ? c.environment : "the game's default";
        ASSERT_EQ(run.status, 0) << which << "\n" << run.output;
        ASSERT_NE(run.output.find("libX11.so"), std::string::npos) << "not run on X11";
        EXPECT_EQ(run.output.find("libGLX") != std::string::npos, c.gl) << which;
    }
}

// The window program playing stage 4 in a folder of its own (where F12 saves its pictures),
// until it is told to end.
class GameInX {
  public:
    explicit GameInX(const std::vector<std::string>& args)
        : dir_(fs::temp_directory_path() / ("game-in-x-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        std::vector<std::string> argv_s = {LM_WINDOW_EXE, "--scene", "4"};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argv_s)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameInX() {
        stop();
        fs::remove_all(dir_);
    }

    bool shown() const {
        return pid_ != 0 && std::system("timeout 30 xdotool search --sync --name '^Little Mason$' "
                                        ">/dev/null") == 0;
    }

    // Presses the keys (xdotool's names) as a player would, lets the window settle, then
    // presses F12 and reads the picture the game saves.
    std::optional<Image> after(const std::string& keys) {
        if (!keys.empty() && std::system(("xdotool key " + keys).c_str()) != 0) return {};
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (std::system("xdotool key F12") != 0) return {};
        const fs::path shot = dir_ / ("little-mason-" + std::to_string(++shots_) + ".png");
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return pid_ = 0, std::nullopt;
            if (auto image = sdl::read_png(shot.string())) return image; // read once written
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // Ends it as a desktop's logout would; its exit status (128 + signal when it died).
    int stop() {
        if (pid_ == 0) return status_;
        ::kill(pid_, SIGTERM);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = 0;
        return status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }

    std::string output() const { return read_text((dir_ / "out.txt").string()); }

  private:
    fs::path dir_;
    pid_t pid_ = 0;
    int status_ = -1;
    int shots_ = 0;
};

// The picture fills the view's rectangle. The bars around it carry the sky and ground on,
// darker away from it (engine/render/bars.h): along a side bar's row the colour never
// brightens going outward and ends darker than it began; a bar above or below the picture is
// one colour along each row.
::testing::AssertionResult letterboxed(const Image& shot) {
    const ViewRect view = letterbox(shot.width, shot.height, 1.5f);
    if (view.x == 0 && view.y == 0) return ::testing::AssertionSuccess(); // no bars
    const auto light = [&](int x, int y) {
        const std::uint32_t c = shot.at(x, y);
        return int{red_of(c)} + green_of(c) + blue_of(c);
    };
    for (int y = 0; y < shot.height; ++y) {
        if (view.x > 0) {
            const int right = view.x + view.w;
            for (const auto& [from, to, step] :
                 {std::tuple{view.x - 1, 0, -1}, std::tuple{right, shot.width - 1, 1}}) {
                for (int x = from; x != to; x += step)
                    if (light(x + step, y) > light(x, y))
                        return ::testing::AssertionFailure()
                               << "the bar brightens outward at " << x << "," << y;
                if (from != to && !(light(to, y) < light(from, y)))
                    return ::testing::AssertionFailure() << "the bar's row " << y << " is flat";
            }
        } else if (y < view.y || y >= view.y + view.h) {
            for (int x = 1; x < shot.width; ++x)
                if (shot.at(x, y) != shot.at(0, y))
                    return ::testing::AssertionFailure() << "the bar at " << x << "," << y;
        }
    }
    // The sky's top row meets the bar, in a colour of its own.
    const std::uint32_t bar = view.x > 0 ? shot.at(0, view.y) : shot.at(0, view.y - 1);
    if (shot.at(view.x + view.w / 2, view.y) == bar)
        return ::testing::AssertionFailure() << "no picture where the view begins";
    return ::testing::AssertionSuccess();
}

// The programs a desktop of our own needs: without them the test is skipped.
bool have_desktop_programs() {
    return Xvfb::has("Xvfb") && Xvfb::has("openbox") && Xvfb::has("xdotool") && Xvfb::has("xprop");
}

// A screen and a window manager, as on a desktop.
::testing::AssertionResult desktop(Xvfb& x) {
    if (!x.running()) return ::testing::AssertionFailure() << "Xvfb did not start";
    if (!x.start_window_manager()) return ::testing::AssertionFailure() << "openbox did not start";
    return ::testing::AssertionSuccess();
}

// On a common laptop's screen, a window asked for taller than the screen: the window manager
// squeezes it, and SDL makes surface after surface of the same size (which the window once
// took for the one before, freed by then, and crashed painting into).
TEST(WindowInX, F11AndAltEnterToggleFullScreenAtTheScreensOwnPixels) {
    if (!have_desktop_programs()) GTEST_SKIP() << "no Xvfb, openbox, xdotool or xprop here";
    Xvfb x("1366x768x24");
    ASSERT_TRUE(desktop(x));
    GameInX game({"--size", "1200x800"});
    ASSERT_TRUE(game.shown()) << game.output();
    const auto window = game.after("");
    ASSERT_TRUE(window) << game.output();

    const struct {
        const char* keys;
        bool fullscreen;
    } steps[] = {{"F11", true}, {"F11", false}, {"alt+Return", true}, {"alt+Return", false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        const auto shot = game.after(step.keys);
        ASSERT_TRUE(shot) << game.output();
        if (step.fullscreen) {
            EXPECT_EQ(shot->width, 1366);
            EXPECT_EQ(shot->height, 768);
        } else {
            EXPECT_EQ(shot->width, window->width);
            EXPECT_EQ(shot->height, window->height);
        }
        EXPECT_TRUE(letterboxed(*shot));
    }
    EXPECT_EQ(game.stop(), 0) << game.output();
}

TEST(WindowInX, AWindowThatWouldNotFitTheScreenIsMadeSmaller) {
    if (!have_desktop_programs()) GTEST_SKIP() << "no Xvfb, openbox, xdotool or xprop here";
    Xvfb x("1366x768x24");
    ASSERT_TRUE(desktop(x));
    GameInX game({});
    ASSERT_TRUE(game.shown()) << game.output();
    const auto window = game.after("");
    ASSERT_TRUE(window) << game.output();
    EXPECT_LT(window->height, 768); // 1200x800 would run off it
    EXPECT_NEAR(static_cast<double>(window->width) / window->height, 1.5, 0.01);
    EXPECT_EQ(game.stop(), 0) << game.output();
}

TEST(WindowInX, StartsFullScreenWhenAsked) {
    if (!have_desktop_programs()) GTEST_SKIP() << "no Xvfb, openbox, xdotool or xprop here";
    Xvfb x("1024x768x24"); // 4:3: bars above and below
    ASSERT_TRUE(desktop(x));
    GameInX game({"--fullscreen"});
    ASSERT_TRUE(game.shown()) << game.output();
    const auto shot = game.after("");
    ASSERT_TRUE(shot) << game.output();
    EXPECT_EQ(shot->width, 1024);
    EXPECT_EQ(shot->height, 768);
    EXPECT_TRUE(letterboxed(*shot));
    EXPECT_EQ(game.stop(), 0) << game.output();
}

} // namespace
} // namespace lm::testing
