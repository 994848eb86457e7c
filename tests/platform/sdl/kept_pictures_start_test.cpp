// Whatever lies in the folder of kept pictures, the game starts and shows the same first frame
// as with an empty one: the real program, started with a cache folder of its own each time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/png_file.h"
#include "tests/support/temp_file.h"

extern char** environ;

namespace lm::sdl {
namespace {

namespace fs = std::filesystem;

struct Start {
    int status = -1; // the exit status, or 128 + the signal that ended it
    Image first_frame;
};

// One start of the game at `scene`, one frame, its screenshot read back (unless `screenshot` is
// false). `file_bytes` > 0 sets a file-size limit, as `ulimit -f` does.
Start start(const fs::path& dir, const fs::path& cache, int scene, long file_bytes = 0,
            bool screenshot = true) {
    const fs::path script = dir / "one-frame.txt", shot = dir / "shot.png";
    std::ofstream(script) << "# nothing: the run ends after its first frame\n";
    fs::remove(shot);
    // Everything the child needs is made before the fork: it only sets its limits and execs.
    std::vector<std::string> args = {
        LM_GAME_EXE, "--scene", std::to_string(scene), "--size", "640x427", "--script", script};
    if (screenshot) args.insert(args.end(), {"--screenshot", shot});
    std::vector<std::string> env = {"XDG_CACHE_HOME=" + cache.string()};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 15) != "XDG_CACHE_HOME=") env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    for (std::string& e : env)
        envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const rlimit limit{static_cast<rlim_t>(file_bytes), static_cast<rlim_t>(file_bytes)};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (file_bytes > 0) {
            // Its output, when it is a file, would meet the limit too.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(60); // a start that hangs ends here, and fails
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    Start out;
    int st = 0;
    if (pid > 0 && ::waitpid(pid, &st, 0) == pid)
        out.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    out.first_frame = read_png(shot.string()).value_or(Image{});
    return out;
}

std::vector<fs::path> kept_files(const fs::path& cache) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(cache / "little-mason" / "art"))
        if (e.path().extension() == ".raster") out.push_back(e.path());
    return out;
}

class KeptPicturesStart : public ::testing::TestWithParam<int> {};

TEST_P(KeptPicturesStart, ShowTheFirstFrameAnEmptyFolderShows) {
    const int scene = GetParam();
    const fs::path dir = lm::testing::temp_file("kept-start-" + std::to_string(scene));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Start fresh = start(dir, dir / "fresh", scene);
    ASSERT_EQ(fresh.status, 0);
    ASSERT_FALSE(fresh.first_frame.empty());
    ASSERT_FALSE(kept_files(dir / "fresh").empty()); // it kept its pictures
    std::uintmax_t biggest = 0;
    for (const fs::path& f : kept_files(dir / "fresh"))
        biggest = std::max(biggest, fs::file_size(f));
    ASSERT_GT(biggest, 256u * 1024); // so that the limit below bites

    struct Case {
        const char* what;
        std::function<void(const fs::path& cache)> spoil; // of a copy of the folder kept
        long file_bytes = 0;
    };
    const Case cases[] = {
        {"as kept", [](const fs::path&) {}},
        {"every picture a FIFO",
         [](const fs::path& cache) {
             for (const fs::path& f : kept_files(cache)) {
                 fs::remove(f);
                 ::mkfifo(f.c_str(), 0600);
             }
         }},
        {"a bit flipped in every picture",
         [](const fs::path& cache) {
             std::mt19937 random(7);
             for (const fs::path& f : kept_files(cache)) {
                 std::string bytes;
                 {
                     std::ifstream in(f, std::ios::binary);
                     bytes.assign(std::istreambuf_iterator<char>(in), {});
                 }
                 const std::size_t at = random() % bytes.size();
                 bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                 std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
             }
         }},
        {"nothing kept, under a file-size limit smaller than the biggest picture",
         [](const fs::path& cache) { fs::remove_all(cache); }, 256 * 1024},
    };
    for (const Case& c : cases) {
        const fs::path cache = dir / "case";
        fs::remove_all(cache);
        fs::copy(dir / "fresh", cache, fs::copy_options::recursive);
        c.spoil(cache);
        // Twice: the first start mends the folder (or keeps what it can), the second uses it.
        for (int run = 0; run < 2; ++run) {
            const Start s = start(dir, cache, scene, c.file_bytes);
            EXPECT_EQ(s.status, 0) << c.what << ", start " << run + 1;
            EXPECT_TRUE(s.first_frame.argb == fresh.first_frame.argb)
                << c.what << ", start " << run + 1 << ": another first frame";
        }
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(TitleAndStage4, KeptPicturesStart, ::testing::Values(0, 4));

// Under a limit smaller than any file the game keeps, nothing is kept (not even the record of
// what drew the pictures, the smallest), but the game plays on.
TEST(KeptPicturesUnderAFileSizeLimit, AreLeftUnwrittenWithoutEndingTheGame) {
    const fs::path dir = lm::testing::temp_file("kept-under-limit");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(start(dir, dir / "cache", 0, 64, false).status, 0) << "start " << run + 1;
    // Nor is a piece of one left behind.
    const fs::path art = dir / "cache" / "little-mason" / "art";
    EXPECT_TRUE(!fs::exists(art) || fs::is_empty(art));
    fs::remove_all(dir);
}

} // namespace
} // namespace lm::sdl
