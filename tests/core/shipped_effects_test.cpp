// The effect components where the shipped scenes use them, played by the real game headless.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lm::testing {
namespace {

using nlohmann::json;

TEST(ShippedEffects, TheTitleWheelTurnsWithAFingerDraggedAroundIt) {
    // The wheel stands at (-4.2, -1.6): taken to the right of its centre, carried over the top
    // to the left, it turns half a turn counter-clockwise; nothing else happens.
    const GameRun run = run_game("wait 0.5\npress -3.6 -1.6\nglide -4.2 -1.0 0.3\n"
                                 "glide -4.8 -1.6 0.3\ndump Wheel\nrelease\nwait 0.2\n",
                                 {});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
    // The script dumps the wheel before the release, so this is the angle under the finger at the
    // end of the second glide.
    const double turned = run.object("Wheel")["rotation"][2];
    // Half a turn may be written as 180 or -180: -180 - 180 = -360 has remainder 0, so both pass.
    EXPECT_NEAR(std::remainder(turned - 180, 360.0), 0, 1);
    EXPECT_GE(run.find("log", "123"), 0);
    EXPECT_EQ(run.find("sound", "click"), -1) << "the wheel is no button";
    EXPECT_EQ(run.find("scene", "", 1), -1) << "still the title";
}

TEST(ShippedEffects, TheTitleSkyScrollsAndStartsItsTwoBurstsAtOnce) {
    const GameRun run = run_game("wait 1\n", {});
    ASSERT_EQ(run.status, 0) << run.output;
    const long pollen = run.find("particle", "collision");
    const long glints = run.find("particle", "partical1");
    // The position is used as an index into the trace below, and find gives -1 when there is no
    // such entry.
    ASSERT_GE(pollen, 0);
    // Neighbouring entries in the trace: nothing was recorded between the two bursts.
    EXPECT_EQ(glints, pollen + 1);
    EXPECT_EQ(run.trace[pollen]["frame"], 0);
    long scroll_lines = 0;
    for (const std::string& l : run.logs())
        scroll_lines += l.rfind("X1 :", 0) == 0;
    EXPECT_EQ(scroll_lines, 60) << "one a frame";
}

TEST(ShippedEffects, StageTwoBalloonDriftsAndPinwheelSpins) {
    const GameRun run = run_game("wait 0.1\ndump Balloon\ndump Pinwheel\nwait 10\n"
                                 "dump Balloon\ndump Pinwheel\n",
                                 {"--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<json> balloon, pinwheel;
    // Whatever is not the balloon counts as the pinwheel; the size checks below would catch a
    // stray entry.
    for (const auto& e : run.of("object"))
        (e["name"] == "Balloon" ? balloon : pinwheel).push_back(e);
    ASSERT_EQ(balloon.size(), 2u);
    ASSERT_EQ(pinwheel.size(), 2u);
    // Differences between the two dumps, 10 s apart, leave out where the scene put the balloon and
    // how far it had drifted before the first dump: 0.1 a second across, 0.015 up.
    EXPECT_NEAR(balloon[1]["world"][0].get<double>() - balloon[0]["world"][0].get<double>(), 1.0,
                0.02);
    EXPECT_NEAR(balloon[1]["world"][1].get<double>() - balloon[0]["world"][1].get<double>(), 0.15,
                0.01);
    // 45 degrees a second for 10 s. The total stays well under the 1080 at which LoopRotate begins
    // again, so the plain difference needs no wrapping.
    EXPECT_NEAR(pinwheel[1]["rotation"][2].get<double>() - pinwheel[0]["rotation"][2].get<double>(),
                -450, 2);
    EXPECT_LT(balloon[1]["world"][0].get<double>(), 5) << "still in view";
}

} // namespace
} // namespace lm::testing
