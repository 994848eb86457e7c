// Stage 2 played by the real game, headless (and once in a dummy window): four pegs, four
// hammer cycles, four sides of string, then "Next" asks for stage 3.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace lm::testing {
namespace {

using nlohmann::json;

GameRun play(const std::string& script) { return play_stage(2, script); }

TEST(Stage2, PlayedThroughRunsEveryEffectInOrderThenNextAsksForStage3) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> hammer = {"click", "Hmr", "Hmr stop", "Hmr", "Hmr stop"};
    std::vector<std::string> expected = {
        "click", "tsk",    "ts",  "click", "ts2", "tsk", // S1 (snap, then sparkle), S2
        "click", "ts3",    "tsk",                        // S3
        "click", "strtsk", "ts4", "tsk",                 // S4
    };
    // Four cycles of two bouts; "tsk" as the peg is driven in, "strtsk" as the hammer leaves.
    for (int cycle = 0; cycle < 4; ++cycle) {
        expected.insert(expected.end(), hammer.begin(), hammer.end());
        expected.push_back("tsk");
    }
    expected.push_back("strtsk");
    for (int side = 0; side < 4; ++side) {
        expected.push_back("click");
        expected.push_back("tsk");
    }
    for (const char* end : {"str2", "End", "click"})
        expected.push_back(end);
    EXPECT_EQ(effects(run), expected);

    // Each press logged and "Next" asking for stage 3: tests/stages/next_test.cpp.

    // The strung plot: every peg driven in, the hammer gone off mirrored, "Next" rocking.
    for (const char* peg : {"S1", "S2", "S3", "S4"})
        EXPECT_EQ(run.object(peg)["sprite"], "Small1") << peg;
    const auto hmmr = run.object("Hmmr");
    expect_xyz(hmmr, "world", 5.4, -2.3, -3);
    EXPECT_EQ(at(hmmr, "scale", 0), -1);
    const auto next = run.object("Next");
    expect_xyz(next, "world", 3.9145, 2.5, 0);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    EXPECT_EQ(run.object("thread")["parent"], "DepthMask4") << "the spool left with its carrier";
}

TEST(Stage2, EachPegShowsN1BetweenTheBoutsAndSmall1AtTheEnd) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* peg : {"S1", "S2", "S3", "S4"}) {
        SCOPED_TRACE(peg);
        const auto seen = dumps(run, peg);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0]["sprite"], "N1");
        EXPECT_EQ(seen[1]["sprite"], "Small1");
        EXPECT_EQ(seen[1]["order"], 5);
        EXPECT_FALSE(has(seen[1], "Scene2Drag"));
    }
}

TEST(Stage2, EveryArrowPositionHasDepthMinusThree) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto arrows = dumps(run, "Arrow");
    ASSERT_EQ(arrows.size(), 24u) << "as each part may be taken and once it is held";
    for (const auto& a : arrows)
        EXPECT_EQ(at(a, "world", 2), -3) << a.dump();
    // Held: the arrow's tip is on the top of the peg's place (pegs), of the peg to strike
    // (hammer) or of the driven peg to go round (spool), exactly at the row's point.
    const double press[][2] = {{-4.1, -0.93},  {4.18, -1.0},  {-3.67, 0.89}, {3.73, 1.04},
                               {-4.1, -0.93},  {-3.67, 0.89}, {3.58, 0.93},  {4.18, -1.0},
                               {-4.22, -1.37}, {4.18, -1.38}, {3.58, 0.55},  {-3.67, 0.51}};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        expect_xyz(arrows[2 * i + 1], "world", press[i][0], press[i][1], -3);
    }
}

TEST(Stage2, EveryDropOfTheHammerAndTheSpoolLeavesThemPressable) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto between = dumps(run, "Hmmr").front(); // during cycle 1
    EXPECT_FALSE(has(between, "Scene2Drag"));
    EXPECT_TRUE(has(between, "BoxCollider2D"));
    for (const char* part : {"Hmmr", "thread"})
        EXPECT_TRUE(has(run.object(part), "BoxCollider2D")) << part;
    EXPECT_EQ(count_logs(run, "yeshh"), 12);
}

// Only the awaited placement counts: while the hammer waits for "S3", the zone of "S1" (where
// it was before) is just somewhere else to let it go.
TEST(Stage2, WhileTheHammerWaitsForS3TheZoneOfS1DoesNothing) {
    const GameRun run = play(play_until("hammer on S3") +
                             "press-on Hmmr\nglide -3.07 -2.2 0.4\nwait 0.5\ndump Hmmr\n"
                             "release\nwait 0.0166\ndump Hmmr\ndump Arrow\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto held = dumps(run, "Hmmr").at(1);
    expect_xyz(held, "world", -3.07, -2.2, -2);
    EXPECT_TRUE(has(held, "Scene2Drag"));
    const auto back = dumps(run, "Hmmr").at(2);
    expect_xyz(back, "local", -0.12, -0.37, -3);
    expect_xyz(run.object("Arrow"), "world", -0.47, 1.00999, -3);
    const auto fx = effects(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "Hmr"), 2) << "only cycle 1's two bouts";
}

// The play script up to the end of cycle 2 (the dump of "S3"), and waits from there that end
// a given time after HmmrReposition2 starts. A first run finds when that is (its last "tsk"
// comes with HmmrReposition2).
struct AfterCycle2 {
    std::string script; // up to the pause after the dump of "S3"
    double reposition = -1, dumped = -1;

    AfterCycle2() {
        const std::string cycle2 = play_until("hammer on S4");
        const auto pause = cycle2.rfind("wait 5.2\n");
        EXPECT_NE(pause, std::string::npos);
        script = cycle2.substr(0, pause);
        const GameRun probe = play(cycle2);
        EXPECT_EQ(probe.status, 0) << probe.output;
        for (const auto& e : probe.of("sound"))
            if (e["name"] == "tsk") reposition = e["t"].get<double>(); // the last one
        dumped = probe.object("S3")["t"].get<double>();
        EXPECT_GT(reposition, dumped);
    }
    // Waits end on the first frame at or after their time; frames are 1/60 s apart.
    std::string wait_until(double after) const {
        return "wait " + std::to_string(reposition + after - dumped - 0.004) + "\n";
    }
};

// After cycle 2 the hammer turns round; it may be taken as soon as the turn ends, before its
// move back (from 1 s) has begun. The turn ends in the frame 0.5 s in, after that frame's input,
// so the first press that takes is the next frame's: pressed 0.45 s and one frame past 0.5 s.
TEST(Stage2, TheHammerAcceptsAPressHalfASecondAfterHmmrReposition2Starts) {
    const AfterCycle2 c2;
    const std::string script =
        c2.script + c2.wait_until(0.45) + "press-on Hmmr\nwait 0.0166\ndump Hmmr\nrelease\n" +
        "wait 0.0166\n" + "wait " + std::to_string(0.5 + 1.0 / 60 - 0.45 - 2.0 / 60 - 0.004) +
        "\n" + "press-on Hmmr\nwait 0.0166\ndump Arrow\ndump Hmmr\n";
    const GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<double> takes;
    for (const auto& e : run.trace)
        if (e["type"] == "log" && e["text"] == "yeshh" && e["t"].get<double>() > c2.reposition)
            takes.push_back(e["t"].get<double>() - c2.reposition);
    ASSERT_EQ(takes.size(), 1u) << "0.45 s in it is not to be taken yet";
    EXPECT_NEAR(takes[0], 0.5 + 1.0 / 60, 1e-6);
    expect_xyz(run.object("Arrow"), "world", 3.58, 0.93, -3);
    const auto hammer = run.object("Hmmr");
    EXPECT_EQ(at(hammer, "scale", 0), -1) << "turned round";
    expect_xyz(hammer, "world", -2.52, -0.4, -3); // still at cycle 2's second spot
    EXPECT_TRUE(has(hammer, "Scene2Drag"));
}

// Taken before its move back has begun and dropped on "S4" at once, the hammer does its first
// bout on the peg: the move back it was taken from does not carry it off.
TEST(Stage2, AHammerTakenBeforeItsMoveBackStrikesWhereItIsDropped) {
    const AfterCycle2 c2;
    const GameRun run = play(c2.script + c2.wait_until(0.6) +
                             "press-on Hmmr\nmove 2.41 -0.24\nwait 1.2\ndump Hmmr\nwait 1.2\n"
                             "dump Hmmr\nrelease\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto fx = effects(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "Hmr"), 5) << "cycle 3's first bout has begun";
    for (const auto& h : dumps(run, "Hmmr")) {
        if (h["t"].get<double>() < c2.reposition) continue;
        expect_xyz(h, "world", 2.41, -0.24, -2);
        EXPECT_FALSE(has(h, "Scene2Drag"));
    }
}

// The mirrored hammer swings the other way: cycle 1 to -14.23 degrees, cycle 3 to +14.23.
TEST(Stage2, FromCycle3TheHammerIsMirroredAndSwingsToPlus14) {
    const std::string sample = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "dump Hmmr\nwait 0.0166\n";
        return s;
    }();
    const struct {
        const char* section;
        std::string take;
        double swing, scale_x;
    } cycles[] = {
        {"hammer on S1", "press-on Hmmr\nglide -3.07 -2.2 0.4\nrelease\n", -14.23, 1},
        {"hammer on S4", "press-on Hmmr\nglide 2.41 -0.24 0.4\nrelease\n", 14.23, -1},
        {"string S1 to S2", "", 0, -1},
    };
    for (const auto& c : cycles) {
        SCOPED_TRACE(c.section);
        const GameRun run = play(play_until(c.section) + c.take + sample);
        ASSERT_EQ(run.status, 0) << run.output;
        double lo = 0, hi = 0;
        const auto seen = dumps(run, "Hmmr");
        ASSERT_GE(seen.size(), 40u);
        for (auto d = seen.end() - 40; d != seen.end(); ++d) {
            const json& dump = *d;
            EXPECT_EQ(at(dump, "scale", 0), c.scale_x);
            lo = std::min(lo, at(dump, "rotation", 2));
            hi = std::max(hi, at(dump, "rotation", 2));
        }
        if (c.swing < 0) {
            EXPECT_NEAR(lo, c.swing, 0.3);
            EXPECT_GE(hi, -1e-4);
        } else if (c.swing > 0) {
            EXPECT_NEAR(hi, c.swing, 0.3);
            EXPECT_LE(lo, 1e-4);
        }
    }
}

// The spool's arrow on release is the hammer's point, not the one it was shown with.
// Let go, the spool goes back and the arrow with it, over the spool (not over the hammer's old
// place, where nothing waits).
TEST(Stage2, TheSpoolReleasedOutsideItsZoneShowsTheArrowOverTheSpool) {
    const GameRun run = play(play_until("string S1 to S2") +
                             "dump Arrow\npress-on thread\nglide 0 1.5 0.3\nrelease\n"
                             "wait 0.0166\ndump Arrow\ndump thread\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto arrows = dumps(run, "Arrow");
    ASSERT_GE(arrows.size(), 2u);
    EXPECT_NEAR(at(arrows[arrows.size() - 2], "world", 0), -0.12, 1e-5) << "AddDragT1's point";
    expect_xyz(arrows.back(), "world", -0.12, 0.13, -3);
    expect_xyz(run.object("thread"), "local", -0.12, -0.37, -3);
}

} // namespace
} // namespace lm::testing
