// Stage 7 played by the real game, headless and in a (dummy) window: the crane drives in, the
// roof is steered onto the house with the arrow buttons, the crane drives off, "Next".
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

namespace lm::testing {
namespace {

TEST(Stage7, PlayedThroughSetsTheRoofOnceThenNextAsksForStage8) {
    const GameRun run = run_game(play_script(), {"--scene", "7"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty());
    // The start button clicks, "Left" clicks on press and release, the roof is set while
    // "Down" is held (its press is silent), its release clicks, then "Next".
    std::vector<std::string> effects;
    for (const auto& e : run.trace)
        if ((e["type"] == "sound" || e["type"] == "particle") && e["name"] != "Bgs")
            effects.push_back(e["name"].get<std::string>());
    EXPECT_EQ(effects, (std::vector<std::string>{"click", "click", "click", "End", "str2", "tsk",
                                                 "click", "click"}));
    const long end = run.find("sound", "End");
    ASSERT_GE(end, 0);
    EXPECT_EQ(run.trace[run.find("sound", "tsk")]["frame"], run.trace[end]["frame"]);

    EXPECT_EQ(run.object("roof")["color"], nlohmann::json::array({0, 0, 0, 0}));
    EXPECT_EQ(run.object("Roof2")["color"], nlohmann::json::array({1, 1, 1, 1}));
    EXPECT_EQ(run.object("C3")["parent"], "C2") << "fastened to the jib when the roof was set";
    expect_world(run.object("C"), 10.09, 0.69);
    expect_world(run.object("btn"), 6.05, -1.155);
    expect_world(run.object("Left"), -8.42, -1.14);
    expect_world(run.object("Right"), -7.4135, -1.14);
    expect_world(run.object("Up"), -7.93, -0.53);
    expect_world(run.object("Down"), -7.414, -1.14);
    const auto next = run.object("Next");
    expect_world(next, 3.81, 2.316);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    // "Next" asking for stage 8: tests/stages/next_test.cpp.
}

TEST(Stage7, TheHookRopeFollowsTheHookUpAndDown) {
    // After the crane has come in the hook hangs at the "Up" limit; holding "Down" lowers it
    // and the rope is longer by as much; the trolley stays on the jib.
    const std::string start = "wait 1.1\ntap 3.09 -1.155\nwait 2.2\n";
    const GameRun run = run_game(start + "dump C3\ndump C rope\ndump C trolley\n"
                                         "press -2.73 -1.71\nwait 0.4\nrelease\nwait 0.1\n"
                                         "dump C3\ndump C rope\ndump C trolley\n",
                                 {"--scene", "7"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<nlohmann::json> hook, rope, trolley;
    for (const auto& e : run.of("object")) {
        if (e["name"] == "C3") hook.push_back(e);
        if (e["name"] == "C rope") rope.push_back(e);
        if (e["name"] == "C trolley") trolley.push_back(e);
    }
    ASSERT_EQ(hook.size(), 2u);
    const double lowered = hook[0]["world"][1].get<double>() - hook[1]["world"][1].get<double>();
    EXPECT_GT(lowered, 0.2);
    EXPECT_NEAR(rope[1]["scale"][1].get<double>() - rope[0]["scale"][1].get<double>(), lowered,
                0.02);
    EXPECT_NEAR(trolley[0]["world"][1].get<double>(), trolley[1]["world"][1].get<double>(), 1e-4);
    EXPECT_NEAR(trolley[1]["world"][0].get<double>(), hook[1]["world"][0].get<double>(), 1e-4);
}

TEST(Stage7, TheArrowKeysSteerTheHookLikeTheButtons) {
    // The same play with the keyboard: the left arrow key holds "Left", the down arrow "Down".
    const GameRun run = run_game("wait 1.1\ntap 3.09 -1.155\nwait 2.2\n"
                                 "key-down left\nwait 1.1\nkey-up left\nwait 0.1\n"
                                 "key-down down\nwait 0.5\nkey-up down\nwait 0.1\ndump C3\n",
                                 {"--scene", "7"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> sounds;
    for (const auto& e : run.of("sound"))
        if (e["name"] != "Bgs") sounds.push_back(e["name"].get<std::string>());
    EXPECT_EQ(sounds, (std::vector<std::string>{"click", "click", "click", "End", "tsk", "click"}));
    EXPECT_EQ(run.object("C3")["parent"], "C2");
}

} // namespace
} // namespace lm::testing
