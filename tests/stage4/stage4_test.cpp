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
    long yeshh = 0;
    for (const auto& l : run.logs())
        yeshh += l == "yeshh";
    EXPECT_EQ(yeshh, 6) << "one per press of a part";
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
    // "Next": a click, then build index 5 in the same frame.
    const long click = run.find("sound", "click", run.find("object", "Next"));
    ASSERT_GE(click, 0);
    const auto scenes = run.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["index"], 5);
    EXPECT_EQ(scenes[1]["frame"], run.trace[click]["frame"]);
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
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

TEST(Stage4Window, FinishedStageRendersAWalledHouse) {
    const StageShot shot = stage_screenshot(4, play_script(), "stage4-finished.png");
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    const auto& image = shot.image;
    ASSERT_TRUE(image) << "no screenshot";
    ASSERT_EQ(image->width, 600);
    // Not blank: the pixels vary, and the middle of the view shows brick red.
    double sum = 0, sq = 0;
    int bricks = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const auto p = image->at(x, y);
            const double lum =
                0.3 * sdl::red_of(p) + 0.59 * sdl::green_of(p) + 0.11 * sdl::blue_of(p);
            sum += lum;
            sq += lum * lum;
            const bool brick =
                sdl::red_of(p) > 170 && sdl::green_of(p) < 130 && sdl::blue_of(p) < 110;
            if (brick && y > image->height / 3 && y < image->height * 5 / 6) ++bricks;
        }
    const double n = static_cast<double>(image->width) * image->height;
    const double variance = sq / n - (sum / n) * (sum / n);
    EXPECT_GT(variance, 200);
    EXPECT_GT(bricks, n * 0.15) << "a brick house fills the middle of the view";
}

} // namespace
} // namespace lm::testing
