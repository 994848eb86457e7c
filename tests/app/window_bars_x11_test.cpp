// A click on the bars beside or above the picture presses nothing, in a real X server with real
// mouse clicks, on a phone's shape (2340x1080, bars left and right) and a tablet's (1024x768,
// bars above and below). Stage 3's "next" waits, enabled, on the right bar of the wide screen;
// a click on a board waiting in the view is the proof that the clicks arrive at all.
#include "engine/render/view.h"
#include "tests/support/run_game.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lm::testing {
namespace {

struct Screen {
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class BarsInX : public ::testing::TestWithParam<Screen> {};

// Pixels of a world point on this screen: the view of 11.25 x 7.5 units in its letterbox.
std::pair<int, int> pixel_of(const ViewRect& v, float x, float y) {
    return {v.x + static_cast<int>((x + 5.625f) / 11.25f * static_cast<float>(v.w)),
            v.y + static_cast<int>((3.75f - y) / 7.5f * static_cast<float>(v.h))};
}

TEST_P(BarsInX, AClickOnEachBarPressesNothing) {
    if (!Xvfb::has("Xvfb") || !Xvfb::has("xdotool") || !Xvfb::has("xprop"))
        GTEST_SKIP() << "no Xvfb, xdotool or xprop here";
    const Screen s = GetParam();
    Xvfb x(std::to_string(s.w) + "x" + std::to_string(s.h) + "x24"); // no window manager:
    ASSERT_TRUE(x.running()) << "Xvfb did not start";                // the window is the screen
    const ViewRect v = letterbox(s.w, s.h, 1.5f);
    std::vector<std::pair<int, int>> bars;
    for (float f : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        if (v.x > 2) {
            bars.push_back({v.x / 2, static_cast<int>(f * static_cast<float>(s.h))});
            bars.push_back({s.w - 1 - v.x / 2, static_cast<int>(f * static_cast<float>(s.h))});
        }
        if (v.y > 2) {
            bars.push_back({static_cast<int>(f * static_cast<float>(s.w)), v.y / 2});
            bars.push_back({static_cast<int>(f * static_cast<float>(s.w)), s.h - 1 - v.y / 2});
        }
    }
    if (const auto next = pixel_of(v, 7.2f, 2.41f); next.first < s.w) bars.push_back(next);
    ASSERT_GE(bars.size(), 10u);

    bool clicked = true;
    std::thread hand([&] {
        clicked = std::system("timeout 30 xdotool search --sync --name '^Little Mason$' "
                              ">/dev/null") == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2000)); // the boards are in
        auto click = [&](std::pair<int, int> p) {
            const std::string c = "xdotool mousemove " + std::to_string(p.first) + " " +
                                  std::to_string(p.second) + " click 1";
            clicked = clicked && std::system(c.c_str()) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        };
        for (const auto& p : bars)
            click(p);
        click(pixel_of(v, -0.42f, -1.6f)); // a board in the view: this one presses
    });
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    const GameRun run = run_game("wait 8\n", {"--scene", "3", "--size", size}, false);
    hand.join();
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(clicked) << "xdotool could not click";
    EXPECT_EQ(run.of("scene").size(), 1u) << "only stage 3's own start";
    long clicks = 0;
    for (const auto& e : run.of("sound"))
        clicks += e.value("name", "") == "click";
    EXPECT_EQ(clicks, 1) << "the board in the view clicks; nothing on the bars does";
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, BarsInX,
                         ::testing::Values(Screen{2340, 1080}, Screen{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

} // namespace
} // namespace lm::testing
