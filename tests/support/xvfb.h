#pragma once
// An X server of the test's own, Xvfb on a random free display, for tests of the window where
// people run it. While it lives, what this process starts opens its windows there (DISPLAY,
// SDL_VIDEODRIVER=x11); running() tells whether it came up. Its commands
// (xdotool, xprop) reach it through DISPLAY too.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace lm::testing {

class Xvfb {
  public:
    explicit Xvfb(std::string screen = "1920x1200x24") {
        std::random_device seed;
        std::minstd_rand pick(seed());
        for (int attempt = 0; attempt < 8 && pid_ == 0; ++attempt) {
            const int n = 100 + static_cast<int>(pick() % 800);
            if (std::filesystem::exists(socket_of(n))) continue; // taken
            start(n, screen);
        }
        if (pid_ == 0) return;
        display_ = ":" + std::to_string(number_);
        if (const char* d = std::getenv("DISPLAY")) old_display_ = d;
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) old_driver_ = v;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~Xvfb() {
        if (wm_pid_ != 0) {
            ::kill(wm_pid_, SIGTERM);
            ::waitpid(wm_pid_, nullptr, 0);
        }
        if (pid_ == 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        restore("DISPLAY", old_display_);
        restore("SDL_VIDEODRIVER", old_driver_);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Whether the machine has the program, on PATH.
    static bool has(const std::string& program) {
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }

    bool running() const { return pid_ != 0; }
    const std::string& display() const { return display_; }

    // Starts a window manager (openbox) on the display, as a desktop has one: full screen and
    // window placement are its to do. False where there is none to start.
    bool start_window_manager() {
        if (!running()) return false;
        std::string name = "openbox";
        char* argv[] = {name.data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&quiet, 1, 2);
        const int failed = posix_spawnp(&wm_pid_, "openbox", &quiet, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed) return wm_pid_ = 0, false;
        // Up once it has named itself on the root window.
        for (int i = 0; i < 400; ++i) {
            if (::waitpid(wm_pid_, nullptr, WNOHANG) == wm_pid_) return wm_pid_ = 0, false;
            if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | "
                            "grep -q 'window id'") == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    static std::string socket_of(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }

    static void restore(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    void start(int n, const std::string& screen) {
        std::string display = ":" + std::to_string(n);
        std::string args[] = {"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp"};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                        args[4].data(), args[5].data(), args[6].data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&quiet, 1, 2);
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, "Xvfb", &quiet, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed) return; // no Xvfb here
        // Up once its socket is there and the display's lock names it (not another server
        // that took the display meanwhile); gone if it could not have the display.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            long owner = 0;
            std::ifstream("/tmp/.X" + std::to_string(n) + "-lock") >> owner;
            // ...and answers (a window manager started sooner finds no display).
            if (owner == pid && std::filesystem::exists(socket_of(n)) &&
                std::system(
                    ("xprop -display :" + std::to_string(n) + " -root >/dev/null 2>&1").c_str()) ==
                    0) {
                pid_ = pid;
                number_ = n;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    pid_t pid_ = 0, wm_pid_ = 0;
    int number_ = 0;
    std::string display_, old_display_, old_driver_;
};

} // namespace lm::testing
