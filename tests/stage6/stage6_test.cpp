// Stage 6 played by the real game, headless (and once in a dummy window): the machine pours the
// layer, the tool spreads it, the roof sets, "next" asks for stage 7.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace lm::testing {
namespace {

using nlohmann::json;

constexpr double kEps = 1e-4;

// From the start to the moment the tool may be taken: the tap on "btn", then the pour.
const std::string kUntilSpread = "wait 0.5\ntap 3.72 0.9\nwait 13.3\n";

// The stage's own log lines: the advertising glue's lines are left out.
std::vector<std::string> stage_logs(const GameRun& run) {
    std::vector<std::string> out;
    for (const auto& l : run.logs())
        if (l.rfind("Handle", 0) != 0 && l.rfind("Rewarded", 0) != 0) out.push_back(l);
    return out;
}

// A run of the stage from its start to the frame in which it asks for stage 7.
GameRun play(const std::string& script) { return play_stage_to_next(6, script); }

double time_of(const GameRun& run, const std::string& type, const std::string& name) {
    const long i = run.find(type, name);
    return i < 0 ? -1 : run.trace[i]["t"].get<double>();
}

TEST(Stage6, PlayedThroughPoursSpreadsAndSetsTheRoofThenNextAsksForStage7) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();
    EXPECT_EQ(effects(run),
              (std::vector<std::string>{"click", "MS",                 // tap on "btn"
                                        "cmt", "tsk", "ts", "MS stop", // stop: the pour starts
                                        "cmt stop", "ts", "tsk",       // next1: the pour ends
                                        "click", "tsk", // the tool pressed and dropped
                                        "cmt2",         // play: the roof sets
                                        "cmt2 stop", "tsk", "End", "str2", // stopLast
                                        "click"}));                        // "next"

    // The press of the tool, then the game time written once the roof starts to fade in.
    const auto logs = stage_logs(run);
    ASSERT_EQ(logs.size(), 2u) << run.output;
    EXPECT_EQ(logs[0], "yeshh");
    const long line = run.find("log", logs[1]);
    double logged = -1;
    ASSERT_EQ(std::sscanf(logs[1].c_str(), "%lf", &logged), 1) << logs[1];
    EXPECT_NEAR(logged, run.trace[line]["t"].get<double>(), 1e-3) << "the time of its frame";
    const double set_off = time_of(run, "particle", "cmt2"); // `play`, which starts the fade
    EXPECT_GE(logged, set_off + 1 - kEps);
    EXPECT_LT(logged, set_off + 1 + 1.0 / 30);

    // Started directly, the stage finds its interstitial still loading, so asking for it
    // shows nothing; the stage goes on at once.
    const auto scenes = run.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["index"], 6);
    EXPECT_EQ(run.find("ad", "interstitial shown"), -1);

    // The end: the layer full and hidden, the roof opaque, the tool turned and fixed, "next" in.
    const json layer = run.object("Layr2");
    EXPECT_EQ(layer["size"], (json{132.0, 69.23094940185547}));
    EXPECT_EQ(layer["color"][3], 0.0);
    EXPECT_EQ(run.object("roof")["color"], (json{1.0, 1.0, 1.0, 1.0}));
    const json tool = run.object("R1");
    EXPECT_NEAR(tool["rotation"][2].get<double>(), 60, kEps);
    EXPECT_EQ(tool["order"], 9);
    EXPECT_EQ(tool["components"], json::array({"Sprite"})) << "drag and collider gone";
    EXPECT_LT(tool["world"][0].get<double>(), -0.7681) << "on its way out to the left";
    const json next = run.object("next");
    expect_xy(next, "world", 2.99, 2.06332, kEps);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    EXPECT_EQ(run.object("Arrow")["color"][3], 0.0) << "hidden since the drop";
    // "next" asking for stage 7: tests/stages/next_test.cpp.
}

TEST(Stage6, ReachedFromTheStageBeforeItShowsTheInterstitialAsItStarts) {
    // Played on from stage 5, the way a player arrives, with the ads long loaded.
    const GameRun run = run_game(read_text(LM_TEST_DATA_DIR "/../../stage5/data/play.txt") +
                                     "wait 0.5\ndump Scene6\n",
                                 {"--scene", "5"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json controller = run.object("Scene6");
    ASSERT_TRUE(controller.is_object() && !controller.value("missing", false))
        << "the stage never started";
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
    const long asked = run.find("scene", "", run.find("scene", "") + 1);
    ASSERT_GE(asked, 0);
    ASSERT_EQ(run.trace[asked]["index"], 6);
    // Nothing shows during stage 5; then one interstitial, in this stage's first frame (the
    // frame after it was asked for).
    long shown = -1;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i)
        if (run.trace[i]["type"] == "ad" && run.trace[i]["name"] == "interstitial shown") {
            EXPECT_EQ(shown, -1) << "a second interstitial at " << run.trace[i].dump();
            shown = i;
        }
    ASSERT_GT(shown, asked) << "no interstitial shown";
    EXPECT_EQ(run.trace[shown]["frame"].get<long>(), run.trace[asked]["frame"].get<long>() + 1);
    EXPECT_NE(run.find("log", "HandleInterstitialOpened event received", shown), -1);
}

TEST(Stage6, TheLayerGrowsAWholeStepAFrameAtMostFromASecondAfterThePourToWidth132) {
    // Every frame from before the pour until well after the roof has replaced the layer.
    std::string script = kUntilSpread.substr(0, kUntilSpread.find("wait 13.3")) + "wait 3.5\n";
    for (int f = 0; f < 300; ++f)
        script += "dump Layr2\nwait 0.0166\n";
    const GameRun run = run_game(script, {"--scene", "6"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto layers = dumps(run, "Layr2");
    ASSERT_EQ(layers.size(), 300u);
    const double pour = time_of(run, "particle", "cmt"); // `stop`, which starts the growth
    ASSERT_GT(pour, 0);
    double width = 0;
    int steps = 0;
    for (const auto& d : layers) {
        const double w = d["size"][0], t = d["t"];
        EXPECT_EQ(d["size"][1], 69.23094940185547);
        EXPECT_EQ(w, std::floor(w)) << "whole steps at t " << t;
        EXPECT_TRUE(w == width || w == width + 1) << width << " -> " << w << " at t " << t;
        if (w > 0 && width == 0) {
            EXPECT_GE(t, pour + 1 - kEps) << "a second's wait first";
        }
        steps += w > width;
        width = w;
    }
    EXPECT_EQ(width, 132) << "full at 132, the first whole width past 131.4293";
    EXPECT_EQ(steps, 132);
}

TEST(Stage6, TheRoofSetsAStepOf0002AFrameAtMostFromASecondAfterTheSpread) {
    // Every frame from just before `play` until the roof is opaque.
    std::string script = kUntilSpread + "press 2.3 -0.3\nglide -1.0 0.3 0.5\nrelease\nwait 3.3\n";
    for (int f = 0; f < 560; ++f)
        script += "dump roof\nwait 0.0166\n";
    const GameRun run = run_game(script, {"--scene", "6"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto roofs = dumps(run, "roof");
    ASSERT_EQ(roofs.size(), 560u);
    const double set_off = time_of(run, "particle", "cmt2");
    ASSERT_GT(set_off, roofs.front()["t"].get<double>()) << "dumps start before `play`";
    const double start = roofs.front()["color"][3];
    EXPECT_LT(start, 1);
    double alpha = start;
    int steps = 0;
    for (const auto& d : roofs) {
        const double a = d["color"][3], t = d["t"];
        EXPECT_EQ(d["color"][0], 1.0);
        EXPECT_GE(a, alpha) << "never fades back, at t " << t;
        EXPECT_LE(a, alpha + 0.002 + 1e-6) << "at most one step a frame, at t " << t;
        EXPECT_LE(a, 1.0);
        if (a > alpha) {
            ++steps;
            EXPECT_GE(t, set_off + 1 - kEps) << "a second's wait first";
        }
        alpha = a;
    }
    EXPECT_EQ(alpha, 1.0) << "opaque at the end";
    EXPECT_GE(steps, static_cast<int>((1 - start) / 0.002) - 1);
    EXPECT_LE(steps, static_cast<int>((1 - start) / 0.002) + 1);
}

// From the spread to the end the slab never looks thinner than the poured layer: every frame
// either the layer is there, with the setting roof drawn over it, or the roof is opaque.
TEST(Stage6, TheRoofTakesOverFromTheLayerWithoutEverLookingThinner) {
    std::string script = kUntilSpread + "press 2.3 -0.3\nglide -1.0 0.3 0.5\nrelease\nwait 3.3\n";
    for (int f = 0; f < 600; ++f)
        script += "dump roof\ndump Layr2\nwait 0.0166\n";
    const GameRun run = run_game(script, {"--scene", "6"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto roofs = dumps(run, "roof"), layers = dumps(run, "Layr2");
    ASSERT_EQ(roofs.size(), 600u);
    ASSERT_EQ(layers.size(), 600u);
    const double set_off = time_of(run, "particle", "cmt2");
    for (std::size_t i = 0; i < roofs.size(); ++i) {
        const double roof = roofs[i]["color"][3], layer = layers[i]["color"][3];
        const double t = roofs[i]["t"];
        SCOPED_TRACE(t);
        EXPECT_TRUE(layer == 1 || roof == 1) << "roof " << roof << ", layer " << layer;
        if (t > set_off && layer == 1) {
            EXPECT_GT(roofs[i]["order"].get<int>(), layers[i]["order"].get<int>())
                << "the setting roof shows over the layer";
        }
    }
    EXPECT_EQ(roofs.back()["color"][3], 1.0);
    EXPECT_EQ(layers.back()["color"][3], 0.0) << "gone once the roof has set";
}

TEST(Stage6, TheButtonStartsTheMachineOnceAndSpinsInPlaceOfItsRocking) {
    // Tapped again while the machine runs and after the pour has started: nothing more.
    const GameRun run = run_game("wait 0.5\ntap 3.72 0.9\nwait 0.2\ndump btn\nwait 0.3\n"
                                 "tap 3.72 0.9\nwait 1.0\ndump btn\nwait 3.5\ntap 3.72 0.9\n"
                                 "wait 9\ndump btn\nwait 0.5\ndump btn\ndump M2\n",
                                 {"--scene", "6"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto fx = effects(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "click"), 1);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "MS"), 1);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "cmt"), 1) << "one pour";
    const auto button = dumps(run, "btn");
    ASSERT_EQ(button.size(), 4u);
    // The rocking stays within 5 degrees of upright; the spin goes round, clockwise.
    const double a0 = button[0]["rotation"][2], a1 = button[1]["rotation"][2];
    EXPECT_LT(a0, -5) << "past the rocking's reach";
    EXPECT_LT(a1, a0 - 90) << "still spinning";
    // Once the pour starts every tween of the button stops: no spin and no rocking.
    EXPECT_TRUE(has(button[2], "ButtonEffect")) << "readied at the start";
    EXPECT_EQ(button[2]["rotation"], button[3]["rotation"]);
    EXPECT_NEAR(run.object("M2")["rotation"][2].get<double>(), 60, kEps) << "tipped to pour";
}

TEST(Stage6, TheToolCannotBeTakenDuringThePourOnlyOnceItIsOffered) {
    // A press on the tool and a slide into its zone while the layer is poured do nothing; the
    // same after `spread` drops it.
    const GameRun run = run_game("wait 0.5\ntap 3.72 0.9\nwait 6\n"
                                 "press 2.572 -0.9446\nglide -0.77 -0.4 0.3\nrelease\n"
                                 "wait 0.1\ndump R1\n"
                                 "wait 7.5\n"
                                 "press 2.572 -0.9446\nglide -0.77 -0.4 0.3\nrelease\n"
                                 "wait 0.1\ndump R1\n",
                                 {"--scene", "6"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto tools = dumps(run, "R1");
    ASSERT_EQ(tools.size(), 2u);
    expect_xy(tools[0], "world", 2.572, -0.9446, kEps);
    EXPECT_EQ(tools[0]["order"], 40) << "never lifted";
    EXPECT_EQ(tools[0]["components"], json::array({"Sprite", "BoxCollider2D"}));
    expect_xy(tools[1], "local", -0.7681, 0.47808, kEps);
    EXPECT_EQ(tools[1]["components"], json::array({"Sprite"}));
    const auto logs = stage_logs(run);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "yeshh"), 1) << "only the second press";
    const auto fx = effects(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "click"), 2) << "the button and the second press";
}

TEST(Stage6Window, BeforeThePourTheBackWallsBricksShowWhereTheSlabWillBe) {
    // The band over the wall tops, which the finished stage shows as the slab (the finished
    // stage is in tests/stages/house_in_place_test.cpp).
    const StageShot shot = stage_screenshot(6, "wait 2.5\n", "stage6-start.png");
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    ASSERT_TRUE(shot.image) << "no screenshot";
    const PixelKind brick = [](std::uint32_t p) {
        return red_of(p) > 170 && green_of(p) < 130 && blue_of(p) < 110;
    };
    expect_regions(*shot.image, {{"bricks before the pour", -4.3f, 0.4f, 2.0f, 1.2f, brick, 0.5}});
}

} // namespace
} // namespace lm::testing
