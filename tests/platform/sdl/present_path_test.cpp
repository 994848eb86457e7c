// The window's present path: on X11 the framebuffer that copies only what changed, unless the
// player's environment chose otherwise.
#include "platform/sdl/present_path.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lm::sdl {
namespace {

std::string hint() {
    const char* v = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return v ? v : "(unset)";
}

// Wayland's SDL has no framebuffer of its own: asking for one there would leave no surface.
TEST(PresentPath, X11TakesTheFramebufferOtherDriversKeepSdlsChoice) {
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    const struct {
        const char* driver;
        const char* hint;
    } cases[] = {{"x11", "0"}, {"wayland", "(unset)"}, {"dummy", "(unset)"}, {nullptr, "(unset)"}};
    for (const auto& c : cases) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        choose_present_path(c.driver);
        EXPECT_EQ(hint(), c.hint) << (c.driver ? c.driver : "no driver");
    }
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

TEST(PresentPath, ThePlayersEnvironmentStillDecides) {
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "opengl", 1);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    choose_present_path("x11");
    EXPECT_EQ(hint(), "opengl");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

} // namespace
} // namespace lm::sdl
