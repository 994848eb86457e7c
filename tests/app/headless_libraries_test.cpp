// A headless run loads no window, sound or font library: they are the window program's alone.
// And the window program itself starts without the art's libraries: they come with
// liblm_art.so, loaded beside the start.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lm::testing {
namespace {

TEST(HeadlessRun, LoadsNoWindowSoundOrFontLibrary) {
    // The dynamic loader lists every library it opens, whether linked or opened later.
    setenv("LD_DEBUG", "libs", 1);
    const GameRun run = run_game("wait 0.5\n", {"--scene", "4"});
    unsetenv("LD_DEBUG");
    ASSERT_EQ(run.status, 0) << run.output;
    // (little-mason has its C++ runtime built in, so the C library is what it surely loads.)
    ASSERT_NE(run.output.find("libc.so"), std::string::npos) << "no loader listing to read";
    for (const char* library : {"libSDL2", "librsvg", "libcairo", "libpango", "libfontconfig",
                                "libfreetype", "libasound", "libpulse", "libX11", "libwayland"})
        EXPECT_EQ(run.output.find(library), std::string::npos) << library << " was loaded";
}

TEST(WindowProgram, StartsWithoutTheArtLibraries) {
    // --version answers before any window opens, so the listing holds what the program is
    // linked with and nothing it loads later.
    std::string out;
    {
        setenv("LD_DEBUG", "libs", 1);
        FILE* p = ::popen("'" LM_WINDOW_EXE "' --version 2>&1", "r");
        unsetenv("LD_DEBUG");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ASSERT_EQ(::pclose(p), 0) << out;
    }
    ASSERT_NE(out.find("libSDL2"), std::string::npos) << "no loader listing to read";
    for (const char* library : {"librsvg", "libcairo", "libpango", "libfontconfig", "libfreetype",
                                "libharfbuzz", "libgio", "libxml2"})
        EXPECT_EQ(out.find(library), std::string::npos) << library << " is linked in again";
}

} // namespace
} // namespace lm::testing
