// A touch where the picture shows nothing presses nothing: on a screen of another shape than
// the view, the bars beside and above the picture pass touches as points outside the view,
// where the "next" buttons and the parts still to come wait, enabled. A ring of taps over the
// bars of every screen shape (up to about 2.2:1 wide and 5:4 tall) must leave the title and
// every stage exactly as a run with the same taps far away from everything.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lm::testing {
namespace {

// The view is 11.25 x 7.5 units about the origin; a 2.2:1 screen shows bars out to x = ±8.25,
// a 5:4 one out to y = ±4.5. Points 0.4 apart, the first just beyond each edge.
std::string ring_script(bool on_the_bars) {
    std::string s = "wait 1\n";
    auto tap = [&](float x, float y) {
        char line[64];
        if (on_the_bars)
            std::snprintf(line, sizeof line, "tap %.3f %.3f\n", x, y);
        else
            std::snprintf(line, sizeof line, "tap 900 900\n");
        s += line;
    };
    for (int side : {1, -1}) {
        for (int k = 0; k < 7; ++k)
            for (int j = 0; j <= 23; ++j)
                tap(side * (5.7f + 0.4f * k), -4.65f + 0.4f * j);
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j <= 27; ++j)
                tap(-5.5f + 0.4f * j, side * (3.85f + 0.4f * k));
    }
    return s + "wait 1\n";
}

class OffViewTaps : public ::testing::TestWithParam<int> {};

TEST_P(OffViewTaps, PressNothing) {
    const std::string scene = std::to_string(GetParam());
    const GameRun ring = run_game(ring_script(true), {"--scene", scene, "--seconds", "60"});
    const GameRun far = run_game(ring_script(false), {"--scene", scene, "--seconds", "60"});
    ASSERT_EQ(ring.status, 0) << ring.output;
    ASSERT_EQ(far.status, 0) << far.output;
    ASSERT_FALSE(far.trace.empty());
    for (std::size_t i = 0; i < ring.trace.size() && i < far.trace.size(); ++i)
        ASSERT_EQ(ring.trace[i], far.trace[i]) << "event " << i << " differs";
    EXPECT_EQ(ring.trace.size(), far.trace.size());
}

INSTANTIATE_TEST_SUITE_P(TitleAndEveryStage, OffViewTaps, ::testing::Range(0, 11),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

} // namespace
} // namespace lm::testing
