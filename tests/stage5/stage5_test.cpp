// Stage 5 played by the real game, headless (and once in a dummy window): four loads brought,
// dragged onto the mixer and poured, the mixer run, then "next" asks for stage 6.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace lm::testing {
namespace {

using nlohmann::json;

// A run of the stage from its start to the frame in which it asks for stage 6.
GameRun play(const std::string& script) { return play_stage_to_next(5, script); }

// Frame of the first event of that type and name (and action), or -1.
long frame_of(const GameRun& run, const std::string& type, const std::string& name,
              const std::string& action = "play") {
    for (const auto& e : run.of(type))
        if (e.value("name", "") == name && e.value("action", "") == action) return e["frame"];
    return -1;
}

TEST(Stage5, PlayedThroughPoursFourLoadsRunsTheMixerThenNextAsksForStage6) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
    // No drop makes a sound: each load's press clicks, its pour and its "done" follow.
    EXPECT_EQ(
        effects(run),
        (std::vector<std::string>{
            "click", "click",   "cmnt4",        "cmnt4 stop", "tsk",      "ts",        // sand
            "click", "click",   "conP",         "tsk",        "ts2",      "conP stop", // gravel
            "click", "click",   "click",        "cmd",        "cmd stop", "tsk",
            "ts3", // cement
            "click", "click",   "wtrP",         "wtr",        "wtr stop", "tsk",       "wtrP stop",
            "ts4",                                                    // water
            "click", "MachinS", "MachinS stop", "End",        "str2", // the mixer
            "click"}));                                               // "next"
    // The stage's own log lines follow the advertising glue's start-up lines, and it makes no
    // advertising call: an idle run of the scene logs and reports the same before that.
    const GameRun idle = play("wait 1\n");
    std::vector<std::string> logs = idle.logs();
    for (const char* l : {"yeshh", "g", "yeshh", "g", "yeshh", "yeshh"})
        logs.push_back(l);
    EXPECT_EQ(run.logs(), logs) << "\"g\" on the drops of R1 and the tub only";
    std::vector<std::string> ads, idle_ads;
    for (const auto& e : run.of("ad"))
        ads.push_back(e["name"]);
    for (const auto& e : idle.of("ad"))
        idle_ads.push_back(e["name"]);
    EXPECT_EQ(ads, idle_ads);

    // Every load has poured, turned, and left to (-2, 4.79).
    const struct {
        const char* name;
        double angle;
    } loads[] = {{"R1", -25.11}, {"tub", -42}, {"cement", -70}, {"buketL", -59.19}};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.name);
        const json o = run.object(l.name);
        expect_xy(o, "world", -2, 4.79);
        EXPECT_NEAR(o["rotation"][2].get<double>(), l.angle, 1e-3);
        EXPECT_FALSE(has(o, "Scene5Drag"));
        EXPECT_FALSE(has(o, "BoxCollider2D"));
    }
    EXPECT_EQ(run.object("Arrow")["color"][3], 0.0) << "hidden since the switch was tapped";
    const json next = run.object("next");
    expect_xy(next, "world", 3.0044, 1.942);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    // "next" asking for stage 6: tests/stages/next_test.cpp.
}

TEST(Stage5, TiltsPoursAndTheMixerRunLastTheirTimes) {
    const GameRun run = play(play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    const long g1 = run.find("log", "g"), g2 = run.find("log", "g", g1 + 1);
    ASSERT_GE(g2, 0);
    const struct {
        const char* what;
        long from, to, frames;
    } spans[] = {
        // 2 s tilt of R1, then 4 s of sand.
        {"R1 tilts", run.trace[g1]["frame"], frame_of(run, "particle", "cmnt4"), 120},
        {"sand", frame_of(run, "particle", "cmnt4"), frame_of(run, "particle", "cmnt4", "stop"),
         240},
        // The tub's burst starts with its drop and runs through its 2 s tilt and 4 s pour.
        {"gravel", run.trace[g2]["frame"], frame_of(run, "particle", "conP", "stop"), 360},
        {"cement", frame_of(run, "particle", "cmd"), frame_of(run, "particle", "cmd", "stop"), 240},
        {"water", frame_of(run, "sound", "wtrP"), frame_of(run, "sound", "wtrP", "stop"), 240},
        {"mixer", frame_of(run, "sound", "MachinS"), frame_of(run, "sound", "MachinS", "stop"),
         240},
    };
    for (const auto& s : spans) {
        SCOPED_TRACE(s.what);
        ASSERT_GE(s.from, 0);
        EXPECT_EQ(s.to - s.from, s.frames);
    }
    EXPECT_EQ(frame_of(run, "particle", "conP"), run.trace[g2]["frame"]) << "with the drop";
    EXPECT_EQ(frame_of(run, "sound", "End"), frame_of(run, "sound", "MachinS", "stop"));
}

TEST(Stage5, TheDrumTurnsAndTheSwitchSpinsOnlyWhileTheMixerRuns) {
    std::string script = play_until("mixer");
    script += "dump M3\ndump M4\nwait 0.1\ndump M3\ndump M4\ntap-on M4\n";
    for (int i = 0; i < 8; ++i)
        script += "wait 0.1\ndump M3\ndump M4\n";
    script += "wait 4\ndump M3\ndump M4\nwait 0.3\ndump M3\ndump M4\n";
    const GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto drum = dumps(run, "M3"), wheel = dumps(run, "M4");
    ASSERT_EQ(drum.size(), 12u);
    // Before the tap: the drum stands still, empty; the switch only rocks.
    EXPECT_EQ(drum[0]["sprite"], "drum");
    EXPECT_EQ(drum[1]["sprite"], "drum");
    EXPECT_LE(std::abs(wheel[1]["rotation"][2].get<double>()), 5.001);
    // Running: the drum's pictures change, and the switch turns far past its rocking.
    std::set<std::string> pictures;
    for (int i = 2; i < 10; ++i)
        pictures.insert(drum[i]["sprite"].get<std::string>());
    EXPECT_GE(pictures.size(), 3u);
    EXPECT_LT(wheel[5]["rotation"][2].get<double>(), -100);
    // Stopped: neither moves any more.
    EXPECT_EQ(drum[10]["sprite"], drum[11]["sprite"]);
    EXPECT_EQ(wheel[10]["rotation"], wheel[11]["rotation"]);
}

// Every tap of the play script done twice, 0.1 s apart, after a tap on every button that is
// still switched off: the game does just what the plain play-through does.
TEST(Stage5, TappingAButtonAgainOrTooEarlyDoesNothing) {
    std::string script = "wait 0.1\ntap-on B2\nwait 0.1\ntap-on B3\nwait 0.1\ntap-on B4\nwait 0.1\n"
                         "tap-on M4\nwait 0.1\n";
    std::size_t doubled = 0;
    const std::string all = play_script();
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(pos, end - pos);
        script += line + "\n";
        if (line.rfind("tap-on ", 0) == 0 && line != "tap-on next") {
            script += "wait 0.1\n" + line + "\n";
            ++doubled;
        }
        pos = end + 1;
    }
    ASSERT_EQ(doubled, 6u) << "B1, B2, B3, cb, B4 and M4";
    const GameRun twice = play(script), once = play(play_script());
    ASSERT_EQ(twice.status, 0) << twice.output;
    EXPECT_EQ(effects(twice), effects(once));
    EXPECT_EQ(twice.logs(), once.logs());
    ASSERT_EQ(twice.of("scene").size(), 2u);
    EXPECT_EQ(twice.of("scene")[1]["index"], 6);
}

TEST(Stage5, TheSackCannotBeDraggedBeforeItsTopHasFlownOff) {
    const std::string drag = "press -1.75 0.1\nglide 1 0 0.3\nrelease\nwait 0.1\ndump cement\n";
    const std::string script = play_until("cement") + "tap-on B3\nwait 1.2\n" + drag +
                               "tap-on cb\nwait 0.5\n" + drag + "wait 0.2\n" + drag;
    const GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto sack = dumps(run, "cement");
    ASSERT_EQ(sack.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "top still on" : "top flying off");
        expect_xy(sack[i], "world", -1.75, -0.25);
        EXPECT_FALSE(has(sack[i], "Scene5Drag"));
        EXPECT_EQ(sack[i]["rotation"][2], 0.0);
    }
    // Once the top is gone (1 s after its tap) the sack drags and drops onto the mixer.
    expect_xy(sack[2], "local", 0.236, 0.35535);
    EXPECT_EQ(sack[2]["order"], 14);
    EXPECT_EQ(count(run.logs(), "yeshh"), 3) << "R1, the tub, then the sack once";
}

} // namespace
} // namespace lm::testing
