// Stage 8 played by the real game, headless and in a (dummy) window: three wall pieces dragged
// onto the slab, then the roof steered onto the upper floor with the crane, then "Next".
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lm::testing {
namespace {

TEST(Stage8, PlayedThroughPlacesThreeWallsSetsTheRoofThenNextAsksForStage9) {
    const GameRun run = run_game(play_script(), {"--scene", "8"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty());
    // Each drop: its sparkle before the snap; stars after the last wall; the start button is
    // silent; "Left" clicks on press and release, "Up" on press; the roof is set while "Up" is
    // held, and its release is not heard (the buttons are off by then); the fanfare and stars
    // wait for the crane to leave; then "Next".
    std::vector<std::string> effects;
    for (const auto& e : run.trace)
        if ((e["type"] == "sound" || e["type"] == "particle") && e["name"] != "Bgs")
            effects.push_back(e["name"].get<std::string>());
    EXPECT_EQ(effects, (std::vector<std::string>{"click", "ts", "tsk", "click", "ts2", "tsk",
                                                 "click", "ts3", "tsk", "strtsk", "click", "click",
                                                 "click", "tsk", "End", "str2", "click"}));
    // The set's "tsk" and the fanfare two seconds (the crane's drive) apart.
    long set = -1;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i)
        if (run.trace[i]["type"] == "sound" && run.trace[i]["name"] == "tsk") set = i;
    const long end = run.find("sound", "End");
    ASSERT_GE(set, 0);
    ASSERT_GE(end, 0);
    EXPECT_EQ(run.trace[end]["frame"].get<int>() - run.trace[set]["frame"].get<int>(), 120);

    const struct {
        const char* name;
        double x, y, z;
        int order;
    } slots[] = {{"upperW1", 2.93, 1.71, -3, 8},
                 {"upperW2", -2.99, 1.73, -3, 8},
                 {"backWall", -0.04, 1.4, 0, 7}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.name);
        const auto o = run.object(s.name);
        expect_world(o, s.x, s.y);
        EXPECT_NEAR(o["local"][2].get<double>(), s.z, 1e-6);
        EXPECT_EQ(o["order"], s.order);
        EXPECT_EQ(o["components"], nlohmann::json::array({"Sprite"})) << "drag and collider gone";
    }
    EXPECT_EQ(run.object("Arrow")["color"][3], 0.0);
    EXPECT_EQ(run.object("Roof2")["color"], nlohmann::json::array({0, 0, 0, 0}));
    EXPECT_EQ(run.object("Roof")["color"], nlohmann::json::array({1, 1, 1, 1}));
    EXPECT_EQ(run.object("Crane3")["parent"], "Crane");
    expect_world(run.object("Crane"), 10.7, 1.61);
    const auto btn = run.object("btn");
    expect_world(btn, -8.42, -1.14);
    EXPECT_FALSE(has(btn, "ButtonEffect")) << "the start button does not rock in this stage";
    expect_world(run.object("Left"), -8.42, -1.14);
    expect_world(run.object("Right"), -7.4135, -1.14);
    expect_world(run.object("Up"), -7.93, -0.53);
    expect_world(run.object("Down"), -7.414, -1.14);
    const auto next = run.object("Next");
    expect_world(next, 4.19, 2.1337);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    // Each press logged and "Next" asking for stage 9: tests/stages/next_test.cpp.
}

// Each wall piece waits over the ground floor's wall, lifted off it by a rim and a shadow of its
// own, from its flight in until it is placed.
TEST(Stage8, AWaitingWallStandsOutFromTheWallBehindItUntilItIsPlaced) {
    std::string script;
    std::istringstream in(play_script());
    int taken = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("press -0.0447 -0.72", 0) == 0 && taken < 3) {
            static const char* const pieces[] = {"upperW1", "upperW2", "backWall"};
            script += std::string("dump ") + pieces[taken++] + " shadow\n";
        }
        if (line.rfind("tap-on Next", 0) == 0)
            script += "dump upperW1 shadow\ndump upperW2 shadow\ndump backWall shadow\n";
        script += line + "\n";
    }
    const GameRun run = run_game(script, {"--scene", "8"});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* piece : {"upperW1", "upperW2", "backWall"}) {
        SCOPED_TRACE(piece);
        const auto shadow = dumps(run, std::string(piece) + " shadow");
        ASSERT_EQ(shadow.size(), 2u); // while it waits, and at the end
        EXPECT_EQ(shadow[0]["color"][3], 1.0) << "shown while it waits";
        expect_world(shadow[0], -0.0447, -0.72); // with the waiting piece
        EXPECT_EQ(shadow[1]["color"][3], 0.0) << "gone once it is placed";
    }
}

TEST(Stage8, ATouchOnTheHintArrowTakesTheWaitingWall) {
    // The arrow's tip is on the waiting piece's top; pressing the arrow itself (the middle of its
    // picture) picks the piece up (the piece keeps its distance from the finger) and it drops
    // once its pivot is in its zone.
    const GameRun run = run_game("wait 1.1\npress 0.04 0.26\nglide 3.0 2.7 0.4\nrelease\nwait 0.1\n"
                                 "dump upperW1\n",
                                 {"--scene", "8"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GE(run.find("particle", "ts"), 0);
    expect_world(run.object("upperW1"), 2.93, 1.71);
}

} // namespace
} // namespace lm::testing
