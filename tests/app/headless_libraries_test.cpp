// A headless run loads no window, sound or font library: they are the window program's alone.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

} // namespace
} // namespace lm::testing
