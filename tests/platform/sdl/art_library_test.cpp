/*
 * Loads art libraries from real files and checks both outcomes: a good one hands back an object
 * that tells what it draws with, a bad one gives null and a reason in the caller's string. Some
 * bad ones are made on the spot in a temp folder, two of them cut from the good library's bytes;
 * others come ready built. Each bad load runs on its own thread under a time limit, so one that
 * hangs is reported as a failure.
 */
#include "platform/sdl/art_library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>

#include "tests/support/temp_file.h"

namespace lm::sdl {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which the caller's size check catches.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ArtLibrary, TheBuiltOneLoadsAndSaysWhatItDrawsWith) {
    std::string why;
    const ArtLibrary* library = load_art_library(LM_TEST_ART, why);
    ASSERT_NE(library, nullptr) << why;
    const std::string identity = library->identity();
    EXPECT_NE(identity.find("librsvg "), std::string::npos) << identity;
    EXPECT_NE(identity.find("cairo "), std::string::npos) << identity;
    EXPECT_EQ(identity.find("art ?"), std::string::npos) << identity << ": no build id";
    ASSERT_EQ(library->files().size(), 2u);
    for (const std::string& f : library->files())
        EXPECT_TRUE(fs::exists(f)) << f;
}

// Whatever lies where the library should be, the game is told why it cannot draw, and goes
// on: it never waits, and never ends inside the loader.
TEST(ArtLibrary, ABrokenOneIsRefusedWithItsReason) {
    const std::string dir = lm::testing::temp_file("art-library");
    fs::create_directories(dir);
    const std::string real = bytes_of(LM_TEST_ART);
    // Makes sure the cuts below, at half and at 2000 bytes, really shorten the file.
    ASSERT_GT(real.size(), 100000u);
    struct Case {
        const char* what;
        std::function<std::string()> make; // returns the path to load
        const char* reason;                // a part of what `why` says
    };
    auto file = [&](const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // The unnamed stream closes when this statement ends, so the bytes are written out before
        // the path reaches the loader.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    };
    const Case cases[] = {
        {"missing", [&] { return dir + "/none.so"; }, "No such file"},
        {"a FIFO",
         [&] {
             const std::string path = dir + "/fifo.so";
             ::mkfifo(path.c_str(), 0600);
             return path;
         },
         "not a file"},
        {"a folder",
         [&] {
             fs::create_directories(dir + "/folder.so");
             return dir + "/folder.so";
         },
         "not a file"},
        {"text", [&] { return file("text.so", "not a library at all\n"); }, "not a library"},
        {"cut short to its first half",
         [&] { return file("half.so", real.substr(0, real.size() / 2)); }, "cut short"},
        {"cut short after its headers", [&] { return file("head.so", real.substr(0, 2000)); },
         "cut short"},
        {"needing a function nothing has", [] { return std::string(LM_TEST_ART_UNRESOLVED); },
         "lm_missing_from_every_library"},
        {"of another version", [] { return std::string(LM_TEST_ART_WRONG_VERSION); }, "version"},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        std::string why;
        // The loading thread writes the reason through a reference, so it may be read only after
        // get() has returned.
        auto loading = std::async(std::launch::async, [&] { return load_art_library(path, why); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": the load waits";
            // Opening the write end wakes a reader blocked on the FIFO, without which get() below
            // would wait forever. O_NONBLOCK makes the open fail, not block, if nobody is reading.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); // lets it go
            if (fd >= 0) ::close(fd);
        }
        EXPECT_EQ(loading.get(), nullptr) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace lm::sdl
