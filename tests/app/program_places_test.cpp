// A copied or installed game uses its own pieces or says which is missing: it never reaches
// back into the build tree, and the working directory never decides what it runs.
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string output;
};

// Runs `command` in sh with stdout and stderr read back together.
Result run(const std::string& command) {
    Result r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
        r.output.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Sanitizer builds check for leaks at exit, which fails without /proc (their runtime reads
// even its options from there), so their exit status says nothing about the game.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheckAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakCheckAtExit = true;
#else
constexpr bool kLeakCheckAtExit = false;
#endif
#else
constexpr bool kLeakCheckAtExit = false;
#endif

class CopiedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = temp_file("copied-game");
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "cache");
        std::ofstream(dir_ / "script.txt") << "wait 0.2\n";
        // A fresh cache, so the first frame's pictures must be drawn.
        env_ = "XDG_CACHE_HOME=" + quoted(dir_ / "cache") + " ";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path copy(const char* program) {
        const fs::path to = dir_ / fs::path(program).filename();
        fs::copy_file(program, to);
        return to;
    }
    fs::path dir_;
    std::string env_;
};

TEST_F(CopiedGame, WithoutItsArtLibraryLoadsNoneFromTheBuildAndSaysSo) {
    const fs::path window = copy(LM_WINDOW_EXE);
    // The loader names every library whose constructor it runs.
    const Result r =
        run(env_ + "LD_DEBUG=libs " + quoted(window) +
            " --assets '" LM_ASSET_DIR "' --scene 4 --script " + quoted(dir_ / "script.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("no pictures can be drawn: liblm_art.so is not beside the program"),
              std::string::npos)
        << r.output;
    for (std::size_t at = r.output.find("calling init: "); at != std::string::npos;
         at = r.output.find("calling init: ", at + 1)) {
        const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
        EXPECT_EQ(line.find("liblm_art"), std::string::npos) << line;
    }
}

TEST_F(CopiedGame, WithoutItsContentSaysSoInsteadOfReadingTheSourceTree) {
    const fs::path game = copy(LM_GAME_EXE);
    const Result r =
        run(env_ + quoted(game) + " --headless --scene 1 --script " + quoted(dir_ / "script.txt"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(
        r.output.find("cannot find the game's content: no assets at " + (dir_ / "assets").string()),
        std::string::npos)
        << r.output;
}

// With /proc hidden (a private mount namespace, where the machine allows one), a game started
// by name from PATH still finds its own window program, not one in the working directory.
TEST_F(CopiedGame, WithProcHiddenNeverRunsAWindowProgramFromTheWorkingDirectory) {
    const std::string hide_proc = "unshare --user --map-root-user --mount sh -c ";
    if (run(hide_proc + "'mount -t tmpfs none /proc && test ! -e /proc/self/exe'").status != 0)
        GTEST_SKIP() << "no private mount namespace here to hide /proc in";

    const fs::path cwd = dir_ / "cwd";
    fs::create_directories(cwd);
    const fs::path planted = cwd / "little-mason-window";
    std::ofstream(planted) << "#!/bin/sh\ntouch '" << (dir_ / "planted-ran").string() << "'\n";
    fs::permissions(planted, fs::perms::owner_all);

    const fs::path bin = fs::path(LM_GAME_EXE).parent_path();
    const std::string inner = "mount -t tmpfs none /proc && cd " + quoted(cwd) +
                              " && PATH=" + quoted(bin) +
                              ":$PATH exec little-mason --scene 1 "
                              "--script " +
                              quoted(dir_ / "script.txt");
    const Result by_name = run(env_ + hide_proc + "\"" + inner + "\"");
    if (!kLeakCheckAtExit) {
        EXPECT_EQ(by_name.status, 0) << by_name.output;
    }
    EXPECT_EQ(by_name.output.find("cannot start"), std::string::npos) << by_name.output;
    EXPECT_FALSE(fs::exists(dir_ / "planted-ran")) << "ran the working directory's program";

    // Started by a relative path, where it is cannot be told without the working directory:
    // it says so rather than guess.
    const std::string relative = "mount -t tmpfs none /proc && cd " + quoted(bin) +
                                 " && exec ./little-mason --scene 1 --script " +
                                 quoted(dir_ / "script.txt");
    const Result by_path = run(env_ + hide_proc + "\"" + relative + "\"");
    if (kLeakCheckAtExit) {
        EXPECT_NE(by_path.status, 0) << by_path.output;
    } else {
        EXPECT_EQ(by_path.status, 1) << by_path.output;
    }
    EXPECT_NE(by_path.output.find("where this program is cannot be known"), std::string::npos)
        << by_path.output;
}

} // namespace
} // namespace lm::testing
