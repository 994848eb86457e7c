// The whole game from a plain start, as a child plays it: the title, its loading bar and the
// interstitial, stages 1 to 10 each played by its own script, "home" back to the title, the
// whole game once more, and "reply" on stage 10 into stage 1.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <map>

namespace lm::testing {
namespace {

std::string stage_script(int n) {
    return read_text(LM_TEST_DATA_DIR "/../../stage" + std::to_string(n) + "/data/play.txt");
}

// Title to stage 10's end buttons; stage 10's own script ends with the press of "home".
std::string one_pass(bool ending_home) {
    std::string s = read_text(LM_TEST_DATA_DIR "/title_to_stage1.txt");
    for (int n = 1; n <= 9; ++n)
        s += stage_script(n);
    std::string last = stage_script(10);
    if (!ending_home)
        last = last.substr(0, last.find("# -- home")) + "tap-on reply\nwait 1\ndump Scene1\n";
    return s + last;
}

// What the game did, in order: the log lines, sounds and bursts. Left out are what differs by
// nature from one pass to the next: lines that carry the game time (stage 6's, and the
// scrolling sky's "X1 :") and the ad glue's handler lines, which follow the ads' own clock.
std::vector<std::string> story(const GameRun& run, long from, long to) {
    std::vector<std::string> out;
    for (long i = from; i < to; ++i) {
        const auto& e = run.trace[i];
        const std::string type = e["type"];
        if (type == "log") {
            const std::string text = e["text"];
            const bool a_time = text.find_first_not_of("0123456789.") == std::string::npos;
            if (a_time || text.rfind("X1 :", 0) == 0 || text.rfind("Handle", 0) == 0) continue;
            out.push_back("log " + text);
        }
        if (type == "sound" || type == "particle")
            out.push_back(type + " " + e["name"].get<std::string>() + " " +
                          e["action"].get<std::string>());
    }
    return out;
}

TEST(Chain, TheWholeGameTwiceHomeBetweenAndReplyAtTheEnd) {
    ASSERT_NE(stage_script(10).find("# -- home"), std::string::npos);
    const GameRun run = run_game(one_pass(true) + one_pass(false), {"--seconds", "3000"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();

    // Every scene in order, twice, then stage 1 again from "reply".
    std::vector<int> scenes;
    std::vector<long> at; // trace index of each request
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i) {
        if (run.trace[i]["type"] != "scene") continue;
        scenes.push_back(run.trace[i]["index"]);
        at.push_back(i);
    }
    std::vector<int> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n <= 10; ++n)
            expected.push_back(n);
    expected.push_back(1);
    ASSERT_EQ(scenes, expected);
    EXPECT_FALSE(run.object("Scene1").value("missing", false)) << "stage 1 is playing again";

    // Interstitials: leaving the title (before stage 1 is asked for) and at the start of stages
    // 6 and 10, on both passes. "home" keeps the glue: it makes its banner and its rewarded ad
    // once for the whole run.
    std::map<std::string, int> ads;
    for (const auto& e : run.of("ad"))
        ++ads[e["name"].get<std::string>()];
    EXPECT_EQ(ads["interstitial shown"], 6);
    EXPECT_EQ(ads["banner created"], 1) << "home keeps the glue: no second banner";
    EXPECT_EQ(ads["rewarded created"], 1);
    long shown = run.find("ad", "interstitial shown");
    ASSERT_GE(shown, 0);
    EXPECT_LT(shown, at[1]);

    // The second pass tells the same story as the first: nothing a stage set the first time
    // (placement flags, kept objects) changes how it plays the second time.
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        EXPECT_EQ(story(run, at[n], at[n + 1]), story(run, at[11 + n], at[12 + n]));
    }
    // The title music plays on through every stage and both passes: it is never stopped.
    for (const auto& e : run.of("sound")) {
        if (e["name"] == "Bgs") {
            EXPECT_EQ(e["action"], "play");
        }
    }
}

} // namespace
} // namespace lm::testing
