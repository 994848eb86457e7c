// Stage 1 played by the real game, headless (and once in a dummy window): four taps load the
// truck, it drives off, "Next" asks for stage 2.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lm::testing {
namespace {

using nlohmann::json;

// The play script up to the moment the loaded truck is on its way (four taps done).
std::string four_taps() {
    const std::string all = play_script();
    const auto cut = all.find("# -- the truck is on its way");
    EXPECT_NE(cut, std::string::npos);
    return all.substr(0, cut);
}

// The trace of stage 1 itself: everything before another scene is asked for.
std::vector<json> stage1_events(const GameRun& run) {
    std::vector<json> out;
    for (const auto& e : run.trace) {
        if (e["type"] == "scene" && e["index"] != 1) break;
        out.push_back(e);
    }
    return out;
}

bool is_road_crack(const json& e) {
    return e["name"].get<std::string>().rfind("crackParticle", 0) == 0;
}

// Sounds and bursts of the stage's steps, in order: "name" for a start, "name stop" for a
// stop. The kept music and the clods the truck crushes on the road are the scene's own.
std::vector<std::string> step_effects(const GameRun& run) {
    std::vector<json> steps;
    for (const auto& e : stage1_events(run))
        if (!is_effect(e) || !is_road_crack(e)) steps.push_back(e);
    return effects(steps);
}

// A stage run logs no fault: every object it names is in the scene, and the advertising glue
// is kept for a run started at stage 1.
void expect_no_fault(const GameRun& run) {
    for (const auto& e : stage1_events(run))
        EXPECT_NE(e["type"], "fault") << e.dump();
}

TEST(Stage1, PlayedThroughLoadsTheTruckInOrderThenNextAsksForStage2) {
    const GameRun run = run_game(play_script(), {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    expect_no_fault(run);
    EXPECT_EQ(step_effects(run),
              (std::vector<std::string>{
                  "click", "Crane",      "TReverse",   "Crane stop", "TReverse stop", // tap 1
                  "click", "Crane",      "Crane stop", "ts",         "tsk",           // tap 2
                  "click", "Crane",      "Crane stop", "ts2",        "tsk",           // tap 3
                  "click", "Crane",      "Crane stop", "tsk",        "ts3",           // tap 4
                  "tsk",   "ts",         "TBack",                                     // leaving
                  "str2",  "TBack stop", "End",                                       // Prti
                  "click"}));                                                         // Next
    // "y" once, when the truck has backed in: after "TReverse" stops, before the second tap.
    long ys = 0;
    for (const auto& l : run.logs())
        ys += l == "y";
    EXPECT_EQ(ys, 1);
    const long y = run.find("log", "y");
    const long reversed = run.find("sound", "TReverse", run.find("sound", "TReverse") + 1);
    ASSERT_GE(y, 0);
    EXPECT_GT(y, reversed);
    EXPECT_LT(y, run.find("sound", "click", reversed));

    const auto truck = run.object("TKeeper");
    expect_world(truck, -8.224, -1.9);
    EXPECT_EQ(truck["children"], json::array({"tyre1", "tyre2", "TBed", "TL", "TL2", "TL3"}));
    for (const char* load : {"TL", "TL2", "TL3"}) {
        SCOPED_TRACE(load);
        const auto o = run.object(load);
        EXPECT_EQ(o["parent"], "TKeeper");
        // Landed at (0.21, -1.5) while the truck stood at (-1.1, -1.95), then rode along.
        EXPECT_NEAR(o["local"][0].get<double>(), 1.31, 1e-4);
        EXPECT_NEAR(o["local"][1].get<double>(), 0.45, 1e-4);
        EXPECT_EQ(o["color"], json::array({1.0, 1.0, 1.0, 1.0}));
    }
    for (const char* item : {"T1", "T2", "T3"})
        EXPECT_EQ(run.object(item)["color"][3], 0.0) << item;
    const auto next = run.object("Next");
    expect_xy(next, "world", 4.03, 2.43);
    EXPECT_EQ(count_of(next, "ButtonEffect"), 1);
    // How "Next" asks for stage 2: tests/stages/next_test.cpp, for every stage.
}

TEST(Stage1, EachReadyingRocksTheButtonWithItsOneEffect) {
    const GameRun run = run_game(four_taps(), {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Dumped when the stage has started, after the truck backed in, and after each of the
    // first two loads landed: rocking each time, never gathering effects.
    const auto btn = dumps(run, "btn");
    ASSERT_EQ(btn.size(), 4u);
    for (std::size_t i = 0; i < btn.size(); ++i)
        EXPECT_EQ(count_of(btn[i], "ButtonEffect"), 1) << i;
}

TEST(Stage1, TyresSpinBackwardsBackingInStopAndSpinForwardsLeaving) {
    const GameRun run = run_game(four_taps(), {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<double> z;
    for (const auto& d : dumps(run, "tyre1"))
        z.push_back(d["rotation"][2].get<double>());
    ASSERT_EQ(z.size(), 6u);
    // Backing in: below zero and still falling.
    EXPECT_LT(z[0], 0);
    EXPECT_LT(z[1], z[0]);
    // Parked (two dumps 3.7 s apart): not turning.
    EXPECT_EQ(z[2], z[3]);
    EXPECT_LT(z[2], z[1]);
    // Driving off: rising.
    EXPECT_GT(z[4], z[3]);
    EXPECT_GT(z[5], z[4]);
}

TEST(Stage1, AfterTheFourthPressTheButtonStaysDisabledAndTheTruckLeavesOnce) {
    // Press the button again while the last load lands, while the truck leaves, and long
    // after; wait well past the end.
    const GameRun run = run_game(four_taps() + "tap-on btn\nwait 1\ntap-on btn\nwait 4\n"
                                               "tap-on btn\ndump btn\nwait 0.5\ndump btn\n"
                                               "dump TKeeper\nwait 5\ndump TKeeper\n",
                                 {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto fx = step_effects(run);
    EXPECT_EQ(count(fx, "click"), 4);
    EXPECT_EQ(count(fx, "Crane"), 4);
    EXPECT_EQ(count(fx, "TBack"), 1);
    EXPECT_EQ(count(fx, "TBack stop"), 1);
    EXPECT_EQ(count(fx, "End"), 1);
    EXPECT_EQ(count(fx, "str2"), 1);
    const auto btn = dumps(run, "btn");
    ASSERT_GE(btn.size(), 2u);
    const auto& a = btn[btn.size() - 2];
    const auto& b = btn.back();
    EXPECT_EQ(count_of(b, "ButtonEffect"), 1) << "one rocking effect, however often readied";
    EXPECT_EQ(a["rotation"], b["rotation"]) << "no rocking after the fourth press";
    const auto trucks = dumps(run, "TKeeper");
    ASSERT_EQ(trucks.size(), 2u);
    EXPECT_EQ(trucks[0]["world"], trucks[1]["world"]) << "gone, and it stays gone";
    EXPECT_TRUE(run.of("scene").size() == 1u) << "only stage 1 itself was asked for";
}

TEST(Stage1, PressesWhileTheCraneWorksAreIgnored) {
    // Three quick presses: only the first counts; the truck still backs in once.
    const GameRun run =
        run_game("wait 0.5\ntap-on btn\nwait 0.3\ntap-on btn\nwait 1.5\ntap-on btn\nwait 2.5\n",
                 {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(step_effects(run), (std::vector<std::string>{"click", "Crane", "TReverse",
                                                           "Crane stop", "TReverse stop"}));
}

TEST(Stage1, BackingInTheTruckCrushesBothClodsOnTheRoad) {
    const GameRun run =
        run_game("wait 0.5\ntap-on btn\nwait 3.5\ndump crack1\ndump crack2\n", {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    expect_no_fault(run);
    std::vector<std::string> crushed;
    for (const auto& e : stage1_events(run))
        if (e["type"] == "particle" && is_road_crack(e)) crushed.push_back(e["name"]);
    EXPECT_EQ(crushed,
              (std::vector<std::string>{"crackParticle1", "crackParticle2", "crackParticle3",
                                        "crackParticle4", "crackParticle5"}));
    // Both while the truck backs in: after its reversing sound starts, before it stops.
    const long reverse = run.find("sound", "TReverse");
    const long stopped = run.find("sound", "TReverse", reverse + 1);
    EXPECT_GT(run.find("particle", "crackParticle1"), reverse);
    EXPECT_LT(run.find("particle", "crackParticle5"), stopped);
    EXPECT_TRUE(run.object("crack1").value("missing", false));
    EXPECT_TRUE(run.object("crack2").value("missing", false));
    EXPECT_GE(run.find("log", "Trigger TKeeper"), 0);
}

TEST(Stage1Window, TheLoadedTruckLeavingIsDrawn) {
    // The last frame at 12.36 s: the truck, its three loads on, rushes off to the left.
    const StageShot shot =
        stage_screenshot(1, four_taps(), "stage1-leaving.png", {"--seconds", "12.36"});
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    ASSERT_TRUE(shot.image) << "no screenshot";
    const auto rgb = [](auto test) {
        return [test](std::uint32_t p) { return test(red_of(p), green_of(p), blue_of(p)); };
    };
    // Truck orange and brick red in the lower left half, crane yellow on the right (2000, 150
    // and 500 of their 48000 pixels).
    const PixelKind orange =
        rgb([](int r, int g, int b) { return r > 230 && g > 120 && g < 155 && b < 90; });
    const PixelKind bricks =
        rgb([](int r, int g, int b) { return r > 200 && g > 90 && g < 120 && b > 60 && b < 90; });
    const PixelKind yellow =
        rgb([](int r, int g, int b) { return r > 240 && g > 185 && g < 215 && b < 90; });
    expect_regions(*shot.image, {{"the truck", -5.625f, -3.0f, 0, 0, orange, 0.0417},
                                 {"its loads", -5.625f, -3.0f, 0, 0, bricks, 0.0032},
                                 {"the crane", 0, -3.0f, 5.625f, 0, yellow, 0.0105}});
}

} // namespace
} // namespace lm::testing
