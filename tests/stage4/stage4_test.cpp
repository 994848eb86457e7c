// Stage 4 played through by the real game, headless and in a (dummy) window.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lm::testing {
namespace {

TEST(Stage4, PlayedThroughDropsSixPiecesInOrderThenNextAsksForStage5) {
    const GameRun run = run_game(play_script(), {"--scene", "4"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Each drop: its sparkle, (the fanfare for the last), then the snap, in placement order.
    std::vector<std::string> effects;
    for (const auto& e : run.trace) {
        const std::string type = e["type"];
        if ((type == "particle" || type == "sound") && e["name"] != "click" && e["name"] != "Bgs")
            effects.push_back(e["name"].get<std::string>());
    }
    EXPECT_EQ(effects, (std::vector<std::string>{"ts", "tsk", "ts2", "tsk", "ts3", "tsk", "ts4",
                                                 "tsk", "ts5", "tsk", "ts6", "End", "tsk"}));
    const struct {
        const char* name;
        float x, y;
        int order;
    } slots[] = {{"wall", 0.01319f, -1.171f, 7}, {"LeftW", -4.26f, -0.5f, 5},
                 {"RightW", 4.02f, -0.34f, 5},   {"BW1", -0.3f, 0.315f, 5},
                 {"L1", -4.52f, -1.18202f, 5},   {"L2", 4.52f, -1.2f, 5}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.name);
        const auto o = run.object(s.name);
        expect_xy(o, "world", s.x, s.y);
        EXPECT_EQ(o["order"], s.order);
        EXPECT_EQ(o["components"], nlohmann::json::array({"Sprite"})) << "drag and collider gone";
    }
    EXPECT_EQ(run.object("Arrow")["color"][3], 0.0) << "hidden after the last drop";
    const auto next = run.object("Next");
    expect_xy(next, "world", 4.01, 2.2);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    // Each press logged and "Next" asking for stage 5: tests/stages/next_test.cpp.
}

TEST(Stage4, PartsWaitWhileTheNextPieceFliesIn) {
    // Right after the first drop nothing is draggable: the press on the supply spot finds no
    // collider (LeftW is still off screen) and neither clicks nor moves anything.
    const GameRun run = run_game("wait 1.2\npress 0.1223 0.8\nglide 0 -1 0.3\nrelease\n"
                                 "wait 0.5\npress 0.1223 0.8\nglide 0 -2 0.3\nrelease\n"
                                 "dump LeftW\ndump Arrow\n",
                                 {"--scene", "4"});
    ASSERT_EQ(run.status, 0) << run.output;
    long clicks = 0;
    for (const auto& e : run.of("sound"))
        clicks += e["name"] == "click";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(run.object("Arrow")["color"][3], 0.0);
    EXPECT_EQ(run.object("LeftW")["components"],
              nlohmann::json::array({"Sprite", "BoxCollider2D"}));
}

} // namespace
} // namespace lm::testing
