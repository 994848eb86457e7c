// Stage 9 played by the real game, headless (and once in a dummy window): five tub dips, five
// strips, four coats rubbed on, four windows and the door, then "next" asks for stage 10.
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

GameRun play(const std::string& script) { return play_stage(9, script); }

// How fast the coats grow: alpha per second of rubbing.
constexpr float kFirstCoatRate = 0.06f, kCoatRate = 0.54f;

// The alpha a coat reaches from 0 after `n` rubs at `per_second`, one a frame of `fps`, added
// as the game adds it: in single precision, one rub at a time, never past 1.
float rubbed(long n, float per_second, int fps = 60) {
    const float step = per_second * static_cast<float>(1.0 / fps);
    float a = 0;
    for (long i = 0; i < n; ++i)
        a = std::min(1.0f, a + step);
    return a;
}

float alpha(const json& dump) { return static_cast<float>(at(dump, "color", 3)); }

TEST(Stage9, PlayedThroughRunsEveryEffectInOrderThenNextAsksForStage10) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();
    // clang-format off
    const std::vector<std::string> expected = {
        "click", "tsk",                                   // 1 dip (the only one that snaps)
        "click", "tsk", "ts",                             // 2 first strip laid
        "click",                                          // 3 dip, silent
        "click", "tsk", "ts2",                            // 4 second strip
        "click", "rub", "rub", "ts14", "tsk",             // 5 first coat: the rub heard
        "click",                                          // 6 dip
        "click", "tsk", "ts3",                            // 7 third strip
        "click",                                          // 8 dip
        "click", "tsk", "ts4",                            // 9 fourth strip
        "click", "rub", "rub", "ts7", "tsk",              // 10 second coat
        "click", "rub", "rub", "ts8", "tsk",              // 11 third coat
        "click",                                          // 12 dip
        "click", "tsk", "ts5",                            // 13 fifth strip
        "click", "rub", "rub", "ts6", "tsk", "strtsk",    // 14 last coat, trowel and tub out
        "click", "ts9", "tsk",                            // 15 Win1
        "click", "tsk", "ts10",                           // 16 Win2
        "click", "tsk", "ts11",                           // 17 Win3
        "click", "ts12", "tsk",                           // 18 Win4
        "click", "tsk", "ts13", "str2", "End", "str2",    // 19 the door, then NextCome
        "End", "click",                                   // "next"
    };
    // clang-format on
    EXPECT_EQ(effect_names(run), expected);

    std::vector<std::string> lines;
    for (const auto& l : run.logs())
        if (l.rfind("ytru", 0) == 0) lines.push_back(l);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ytru", "ytru2", "ytru3", "ytru4", "ytrue", "ytruL"}));
    // Each press logged and "next" asking for stage 10: tests/stages/next_test.cpp.
}

TEST(Stage9, TheFinishedStageHasLaidStripsCoatsWindowsAndDoorInPlace) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    // Every strip joined "Scene9" at its world target with order 6; the coats over the first
    // four hid them, "cmtL5" stays.
    const struct {
        const char* name;
        double x, y;
        bool shown;
    } strips[] = {{"cmtL", -1.598, -0.7532, false},
                  {"cmtL2", 1.16, -0.43, false},
                  {"cmtL3", -3, 1.14, false},
                  {"cmtL4", 2.12, 1.17, false},
                  {"cmtL5", -0.56, 0.912, true}};
    for (const auto& s : strips) {
        SCOPED_TRACE(s.name);
        const auto d = run.object(s.name);
        expect_xy(d, "world", s.x, s.y);
        EXPECT_EQ(d["parent"], "Scene9");
        EXPECT_EQ(d["order"], 6);
        EXPECT_EQ(at(d, "color", 3), s.shown ? 1.0 : 0.0);
    }
    for (const char* coat : {"C1", "C2", "C3", "C4"})
        EXPECT_EQ(alpha(run.object(coat)), 1.0f) << coat;
    const struct {
        const char* name;
        double x, y;
    } parts[] = {{"Win1", -3.5, -1.2127},
                 {"Win2", 3.4, -1.2127},
                 {"Win3", -3.13, 1.11},
                 {"Win4", 2.9327, 1.09},
                 {"Door", -0.1334, -1.3}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        const auto d = run.object(p.name);
        expect_xy(d, "world", p.x, p.y);
        EXPECT_EQ(d["order"], 8);
        EXPECT_EQ(d["components"], json::array({"Sprite"})) << "drag and collider gone";
    }
    // Trowel and tub flew out; the trowel kept the collider its last rub left it.
    expect_xy(run.object("K"), "world", 7.2, 1.4);
    expect_xy(run.object("tub"), "world", 7.2, 1.4);
    EXPECT_EQ(run.object("K")["order"], 65);
    EXPECT_FALSE(has(run.object("K"), "Scene9Drag"));
    const auto next = run.object("next");
    expect_xy(next, "world", 3.83, 0.213);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    EXPECT_EQ(at(run.object("Arrow"), "color", 3), 0.0);
}

// Every drag event inside a rub zone rubs once, a frame's worth: at 60 frames a second "C1"
// completes on its 1002nd event (1001 rubs reach 1 in single precision), the other coats on
// their 113th (112 rubs). A finished coat is opaque, never more.
TEST(Stage9, EachCoatCompletesOnTheEventAfterItsAlphaReachesOne) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_LT(rubbed(1000, kFirstCoatRate), 1.0f);
    EXPECT_EQ(rubbed(1001, kFirstCoatRate), 1.0f);
    EXPECT_LT(rubbed(111, kCoatRate), 1.0f);
    EXPECT_EQ(rubbed(112, kCoatRate), 1.0f);
    const struct {
        const char* coat;
        const char* done;
        long events;
    } coats[] = {{"C1", "ts14", 1002}, {"C2", "ts7", 113}, {"C3", "ts8", 113}, {"C4", "ts6", 113}};
    long from = 0;
    for (const auto& c : coats) {
        SCOPED_TRACE(c.coat);
        const long done = run.find("particle", c.done, from);
        ASSERT_GE(done, 0);
        // The completing event logs "in req" too, just before its effects.
        EXPECT_EQ(count_logs(run, "in req", from, done), c.events);
        EXPECT_EQ(alpha(run.object(c.coat)), 1.0f);
        from = done;
    }
    EXPECT_EQ(count_logs(run, "in req", from), 0) << "no rub after the last coat";
}

// Pressing the trowel at its supply spot puts it inside the first coat's zone: holding still
// rubs, once a frame. A release keeps the coat's progress; the next press goes on from it. No
// hint arrow shows while the first coat is rubbed; "Arrow2" bobs instead.
TEST(Stage9, HoldingStillRubsAndAReleaseKeepsTheCoatsProgress) {
    const GameRun run = play(play_until("5 first coat") +
                             "wait 3.2\ndump Arrow2\n"
                             "press 2.09 -1.5\nwait 5\ndump C1\ndump Arrow\nrelease\nwait 0.1\n"
                             "dump C1\ndump K\ndump Arrow\n"
                             "wait 1\npress 2.09 -1.5\nwait 3\ndump C1\nrelease\nwait 0.1\n"
                             "dump K\ndump C1\n"
                             "press 2.09 -1.5\nwait 10\nrelease\nwait 0.1\ndump C1\ndump Arrow2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto arrow2 = dumps(run, "Arrow2");
    ASSERT_EQ(arrow2.size(), 2u);
    EXPECT_EQ(alpha(arrow2[0]), 1.0f) << "shown for the first rub";
    EXPECT_EQ(alpha(arrow2[1]), 0.0f) << "hidden once the coat is on";

    const auto c1 = dumps(run, "C1");
    ASSERT_EQ(c1.size(), 5u);
    const long first = 5 * 60 - 1; // the press frame itself is no drag event
    EXPECT_EQ(alpha(c1[0]), rubbed(first, kFirstCoatRate));
    EXPECT_EQ(alpha(c1[1]), alpha(c1[0])) << "the release neither rubs nor resets";
    const long second = 3 * 60 - 1;
    EXPECT_EQ(alpha(c1[2]), rubbed(first + second, kFirstCoatRate)) << "goes on from where it was";
    EXPECT_EQ(alpha(c1[3]), alpha(c1[2]));
    EXPECT_EQ(alpha(c1[4]), 1.0f);

    for (const auto& k : dumps(run, "K")) {
        expect_xy(k, "world", 2.09, -1.5);
        EXPECT_TRUE(has(k, "Scene9Drag")) << "the rub is still awaited";
        EXPECT_EQ(k["order"], 60);
    }
    for (const auto& a : dumps(run, "Arrow"))
        EXPECT_EQ(alpha(a), 0.0f) << "neither the press nor the release shows the hint arrow";
    EXPECT_EQ(count_logs(run, "in req"), 1002);
    const auto fx = effect_names(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "ts14"), 1);
    // Heard while the coat grows: from each hold's first rub to its release, and in the last
    // hold until the coat is done, just before its sparkle.
    std::vector<std::string> heard;
    for (const std::string& e : effects(run))
        if (e.rfind("rub", 0) == 0 || e == "ts14") heard.push_back(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"rub", "rub stop", "rub", "rub stop", "rub",
                                               "rub stop", "ts14"}));
}

// A coat takes as long to rub on at 30 or 120 frames a second as at 60: about 16.7 s for the
// first, whatever the display's rate.
TEST(Stage9, ACoatTakesAsLongToRubOnEveryDisplay) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        const GameRun run =
            play_stage(9, play_until("5 first coat") + "wait 3.2\npress 2.09 -1.5\nwait 18\n",
                       {"--fps", std::to_string(fps)});
        ASSERT_EQ(run.status, 0) << run.output;
        double first_rub = -1, done = -1;
        for (const auto& e : run.trace) {
            if (first_rub < 0 && e["type"] == "log" && e["text"] == "in req") first_rub = e["t"];
            if (e["type"] == "particle" && e["name"] == "ts14") done = e["t"];
        }
        ASSERT_GE(first_rub, 0);
        ASSERT_GE(done, 0) << "the coat was not finished";
        EXPECT_NEAR(done - first_rub, 1001.0 / 60, 0.05);
    }
}

// The trowel waits below the second strip's zone: a child who touches it and holds still lays
// nothing; the strip is laid only when the trowel is brought up onto the wall.
TEST(Stage9, TouchingTheWaitingTrowelDoesNotLayTheSecondStrip) {
    const GameRun run = play(play_until("4 second strip") +
                             "wait 3.2\npress 2.09 -1.5\nwait 0.5\nrelease\nwait 0.1\ndump K\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto fx = effect_names(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "ts2"), 0) << "the strip laid itself";
    const auto k = run.object("K");
    EXPECT_TRUE(has(k, "Scene9Drag")) << "still waiting for the second strip";
    expect_xy(k, "world", 2.09, -1.5);
}

// From the second coat on, pressing the trowel shows the hint arrow over the coat again.
TEST(Stage9, LaterRubsShowTheHintArrowOverTheirCoat) {
    const struct {
        const char* section;
        const char* wait; // until the trowel is back at its supply spot
        double x, y;
    } cases[] = {{"10 second coat", "3.2", -1.9, 1.6},
                 {"11 third coat", "2", 1.7, 1.6},
                 {"14 last coat", "4.2", -0.06, 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const GameRun run = play(play_until(c.section) + "wait " + c.wait +
                                 "\npress 2.09 -1.5\nwait 0.0166\ndump Arrow\n");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto arrow = run.object("Arrow");
        expect_xy(arrow, "world", c.x, c.y);
        EXPECT_EQ(alpha(arrow), 1.0f);
    }
}

// Rule 5's rub zone overlaps the tub's: a coat finished there drops the trowel into the tub in
// the same drag event, and the stage goes on with the next strip (only one attach step runs).
TEST(Stage9, AFirstCoatFinishedOverTheTubDropsTheTrowelInAtOnce) {
    const GameRun run = play(play_until("5 first coat") +
                             "wait 3.2\npress 2.09 -1.5\nglide -2.6 -1.5 0.5\nwait 17\n"
                             "dump K\ndump cmtL3\nrelease\nwait 2.2\ndump K\n"
                             "press 2.09 -1.5\nglide -2 1.7 0.5\nrelease\nwait 0.1\ndump cmtL3\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto ks = dumps(run, "K");
    ASSERT_EQ(ks.size(), 2u);
    // In the tub: the dip's slot and order replaced the rub's order 65; its strip shows.
    EXPECT_EQ(ks[0]["order"], 8);
    EXPECT_FALSE(has(ks[0], "Scene9Drag"));
    const auto riding = dumps(run, "cmtL3").front();
    EXPECT_EQ(alpha(riding), 1.0f);
    EXPECT_EQ(riding["parent"], "K");
    // Back at the supply spot with exactly one drag component, waiting for the third strip.
    expect_xy(ks[1], "world", 2.09, -1.5);
    EXPECT_EQ(count_of(ks[1], "Scene9Drag"), 1);
    const auto laid = dumps(run, "cmtL3").back();
    EXPECT_EQ(laid["parent"], "Scene9");
    const auto fx = effect_names(run);
    const auto coat_done = std::find(fx.begin(), fx.end(), "ts14");
    ASSERT_NE(coat_done, fx.end());
    EXPECT_EQ(std::vector<std::string>(coat_done, fx.end()),
              (std::vector<std::string>{"ts14", "tsk", "click", "tsk", "ts3"}))
        << "no separate dip: the next press lays the third strip";
}

// Each drop of the trowel takes its box collider; it has one again for the next pass, and a
// press between two passes (no drag component) does nothing. The glide drops it about 0.08 s
// before the release.
TEST(Stage9, TheTrowelIsPressableForEveryPassAndInertBetweenThem) {
    const GameRun run = play("wait 3.2\npress 2.09 -1.5\nglide -2.6 -1.5 0.5\nrelease\n"
                             "wait 0.1\ndump K\n"
                             "press -2.3 -1.4227\nwait 0.2\nrelease\nwait 0.1\ndump K\n"
                             "wait 2.45\ndump K\nwait 0.15\ndump K\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto ks = dumps(run, "K");
    ASSERT_EQ(ks.size(), 4u);
    expect_xy(ks[0], "world", -2.3, -1.4227);
    EXPECT_TRUE(has(ks[0], "BoxCollider2D")) << "given back after the drop";
    EXPECT_FALSE(has(ks[0], "Scene9Drag"));
    expect_xy(ks[1], "world", -2.3, -1.4227); // the press between passes moved nothing
    EXPECT_EQ(count_logs(run, "yeshh"), 1);
    // The dip's step waits 1 s and flies the trowel back in 2 s before the next pass.
    EXPECT_FALSE(has(ks[2], "Scene9Drag")) << "2.9 s after the dip";
    EXPECT_TRUE(has(ks[3], "Scene9Drag")) << "3.05 s after the dip: the next pass";
    EXPECT_TRUE(has(ks[3], "BoxCollider2D"));
    expect_xy(ks[3], "world", 2.09, -1.5);
}

// A finger that holds the trowel at the tub through its flight back home does not take it
// there: the trowel becomes draggable under that finger but waits, where it landed, for a touch
// of its own (no leap to the finger, no "click", no lift above the tub); that touch takes it.
TEST(Stage9, TheTrowelHeldThroughItsReturnStaysUntilItIsTaken) {
    const GameRun run = play("wait 3.2\npress 2.09 -1.5\nglide -2.6 -1.5 0.5\nrelease\n"
                             "wait 0.1\npress -2.3 -1.4227\nwait 3.5\ndump K\n"
                             "move -1.5 -1.2\nwait 0.5\ndump K\nrelease\nwait 0.1\ndump K\n"
                             "press 2.09 -1.5\nglide 2.4 -1.1 0.2\nwait 0.1\ndump K\nrelease\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto ks = dumps(run, "K");
    ASSERT_EQ(ks.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(has(ks[i], "Scene9Drag")) << "back home and draggable";
        expect_xy(ks[i], "world", 2.09, -1.5);
        EXPECT_NE(ks[i]["order"], 60) << "not lifted as a taken part is";
    }
    EXPECT_EQ(count_logs(run, "yeshh"), 2) << "the first pass and the new touch";
    expect_xy(ks[3], "world", 2.4, -1.1);
    EXPECT_EQ(ks[3]["order"], 60);
}

// Let go off its zone, the trowel (with the strip it carries) jumps back to where that pass
// waits and the arrow returns over it; with the first strip laid, that is on the wall. The
// finger leaps away in the press's own frame, so the trowel never lies in a zone.
TEST(Stage9, TheTrowelReleasedOffItsZoneReturnsWithItsStrip) {
    const struct {
        const char* section; // the pass
        const char* press;   // where the trowel waits
        double x, y;         // its supply spot
        double ax, ay;       // the arrow after the release
        const char* strip;   // on the blade
        double strip_alpha;  // shown once the trowel has dipped
    } cases[] = {
        {"2 first strip", "2.09 -1.5", 2.09, -1.5, 2.05, -1.2, "cmtL", 1},
        {"3 dip from the wall", "-0.6339 -0.23", -0.6339, -0.23, -0.8, 0.12, "cmtL2", 0},
        {"4 second strip", "2.09 -1.5", 2.09, -1.5, 2.05, -1.2, "cmtL2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const GameRun run = play(play_until(c.section) + "wait 3.2\npress " + c.press +
                                 "\nmove 4.6 3\nwait 0.1\ndump K\nrelease\nwait 0.0166\ndump K\n"
                                 "dump Arrow\ndump " +
                                 c.strip + "\n");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto ks = dumps(run, "K");
        ASSERT_EQ(ks.size(), 2u);
        expect_xy(ks[0], "world", 4.6, 3); // held, following the finger
        expect_xy(ks[1], "local", c.x, c.y);
        EXPECT_EQ(ks[1]["order"], 60);
        EXPECT_TRUE(has(ks[1], "Scene9Drag"));
        const auto arrow = run.object("Arrow");
        expect_xy(arrow, "world", c.ax, c.ay);
        EXPECT_EQ(alpha(arrow), 1.0f);
        const auto strip = run.object(c.strip);
        EXPECT_EQ(strip["parent"], "K");
        expect_xy(strip, "local", -0.95, -0.5);
        EXPECT_EQ(at(strip, "color", 3), c.strip_alpha);
        EXPECT_EQ(run.find("sound", "tsk", run.find("object", "K")), -1) << "no drop";
    }
}

// A window let go outside its opening goes back to the supply spot; its place stays marked.
TEST(Stage9, AWindowReleasedOffItsOpeningReturns) {
    const GameRun run =
        play(play_until("15 windows") +
             "wait 2.3\npress 0.03 -0.38\nglide 3.4 -1.2 0.5\nrelease\nwait 0.0166\n"
             "dump Win1\ndump Arrow\ndump Win1 outline\n");
    ASSERT_EQ(run.status, 0) << run.output;
    expect_xy(run.object("Win1"), "local", 0.03, -0.38);
    EXPECT_TRUE(has(run.object("Win1"), "Scene9Drag"));
    expect_xy(run.object("Arrow"), "world", 0.03, 0.23);
    EXPECT_GT(alpha(run.object("Win1 outline")), 0.0f);
}

TEST(Stage9, NextDoesNothingUntilItHasComeIn) {
    const GameRun run = play("wait 1\ntap-on next\nwait 0.2\ndump next\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.of("scene").size(), 1u) << "only stage 9 itself";
    const auto fx = effect_names(run);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "click"), 0);
    expect_xy(run.object("next"), "world", 7.5, 0.213);
}

// The hint arrow as it is drawn: its tip (the lowest of its pink) is at the point it is given,
// right over its target, a frame after it comes.
struct TipCase {
    const char* what;
    std::string script;
    double x, y; // the arrow's point: the top of its target
};

void PrintTo(const TipCase& c, std::ostream* os) { *os << c.what; }

class Stage9Tip : public ::testing::TestWithParam<TipCase> {};

TEST_P(Stage9Tip, TheArrowsTipIsDrawnAtItsPoint) {
    const TipCase& c = GetParam();
    const StageShot shot = stage_screenshot(9, c.script + "wait 0.0166\n", "stage9-tip.png");
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    ASSERT_TRUE(shot.image) << "no screenshot";
    const auto pink = [](std::uint32_t p) {
        return red_of(p) > 225 && green_of(p) < 120 && blue_of(p) > 80 && blue_of(p) < 160;
    };
    const double px = 7.5 / shot.image->height; // world units a pixel
    double lowest = 1e9;
    int seen = 0;
    for (double y = c.y - 0.5; y < c.y + 1.0; y += px / 2)
        if (pink(pixel_at_world(*shot.image, c.x, y))) {
            lowest = std::min(lowest, y);
            ++seen;
        }
    ASSERT_GT(seen, 20) << "no arrow over the point";
    EXPECT_GE(lowest, c.y - 2 * px) << "the tip reaches past its point";
    EXPECT_LE(lowest, c.y + 0.1 + 2 * px) << "the tip stops short of its point";
}

const std::string kWindowsSection = "wait 2.3\npress 0.03 -0.38\nglide -3.5 -1.2 0.5\nrelease\n"
                                    "wait 2.2\npress 0.03 -0.38\nglide 3.4 -1.2 0.5\nrelease\n"
                                    "wait 2.2\npress 0.03 -0.38\n";

INSTANTIATE_TEST_SUITE_P(
    Hints, Stage9Tip,
    ::testing::Values(
        TipCase{"TheWaitingTrowelsHandle", "wait 3.0\n", 2.05, -1.2},
        TipCase{"TheTubWhileTheTrowelIsHeld", "wait 3.2\npress 2.09 -1.5\n", -2.9, -1.35},
        TipCase{"TheThirdCoatsWall", play_until("11 third coat") + "wait 1.8\npress 2.09 -1.5\n",
                1.7, 1.6},
        TipCase{"TheFirstWindowsHole", play_until("15 windows") + "wait 2.3\npress 0.03 -0.38\n",
                -3.5, -0.6},
        TipCase{"TheThirdWindowsHole", play_until("15 windows") + kWindowsSection, -3.13, 1.66},
        // Taken and let go at once: the arrow comes back over the waiting door.
        TipCase{"TheWaitingDoor",
                play_until("19 door") +
                    "wait 2.2\npress 0.09103 1.21\nmove 4 3\nwait 0.0166\nrelease\n",
                0.09, 2.19}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace lm::testing
