// The window in a real X server, as people run it: it presents through X11's own framebuffer
// and loads no GL (Mesa's software GL cost ten times the CPU and three times the memory), unless
// the player asks for GL.
#include "tests/support/run_game.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lm::testing {
namespace {

TEST(WindowInX, PresentsWithoutGlUnlessThePlayerAsksForIt) {
    Xvfb x;
    if (!x.running()) GTEST_SKIP() << "no Xvfb here";
    const struct {
        const char* environment; // SDL_FRAMEBUFFER_ACCELERATION, or null for the game's default
        bool gl;
    } cases[] = {{nullptr, false}, {"1", true}};
    for (const auto& c : cases) {
        if (c.environment) setenv("SDL_FRAMEBUFFER_ACCELERATION", c.environment, 1);
        // The loader lists every library opened, linked or loaded later.
        setenv("LD_DEBUG", "libs", 1);
        const GameRun run = run_game("wait 0.5\n", {"--scene", "4"}, false);
        unsetenv("LD_DEBUG");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        const std::string which = c.environment ? c.environment : "the game's default";
        ASSERT_EQ(run.status, 0) << which << "\n" << run.output;
        ASSERT_NE(run.output.find("libX11.so"), std::string::npos) << "not run on X11";
        EXPECT_EQ(run.output.find("libGLX") != std::string::npos, c.gl) << which;
    }
}

} // namespace
} // namespace lm::testing
