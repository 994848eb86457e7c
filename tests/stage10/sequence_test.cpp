// Stage 10 played through by the real game, headless: every sound and burst of the play, in
// order, each where its step plays it.
#include "tests/support/stage_run.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

namespace lm::testing {
namespace {

// The frame of the nth start (from 1) of a sound or burst, or -1.
long frame_of_start(const GameRun& run, const std::string& name, int nth) {
    int n = 0;
    for (const auto& e : run.trace)
        if (is_effect(e) && e["name"] == name && e["action"] == "play" && ++n == nth)
            return e["frame"];
    return -1;
}

TEST(Stage10, PlayedThroughSoundsAndSparklesEachStepInOrderThenHomeAsksForTheTitle) {
    const GameRun run = play_stage_to_next(10, play_script());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
    std::vector<std::string> want;
    const auto then = [&want](std::initializer_list<std::string> fx) {
        want.insert(want.end(), fx.begin(), fx.end());
    };
    // Phase 1: "Btn2", "up", "Btn5", "Down", "Btn1", "nextBar"; the bars changed, the cheer.
    then({"click", "click", "click", "click", "click", "click", "tsk", "strtsk"});
    // Phase 2: "Btn9", "Btn8"; half a second later "Next2" comes with its cheer; "Next2".
    then({"click", "click", "strtsk", "tsk", "click"});
    // Phase 3: "Btn14", "up2" (page 4 in: a cheer), "Btn17", "Down2", "Btn13", then
    // "Next2ndLast" cheers as it is pressed and again when bar 4 is in.
    then({"click", "click", "tsk", "strtsk", "click", "click", "click"});
    then({"click", "tsk", "strtsk", "tsk", "strtsk"});
    // Phase 4: "Btn22", "Btn19" ("Nxt" comes with a cheer), "Nxt" (bar 5 in: a cheer).
    then({"click", "click", "tsk", "strtsk", "click", "tsk", "strtsk"});
    // Phase 5: "Btn28", "Btn25" ("NL" comes with a cheer), "NL".
    then({"click", "click", "tsk", "strtsk", "click"});
    // The sign: taken, dropped (its snap and stars), the end buttons with the fanfare; "home".
    then({"click", "tsk", "str2", "tsk", "End", "click"});
    EXPECT_EQ(effects(run), want);

    // The cheers of the "next" buttons that come after an advancing option: half a second
    // after its click (clicks 8 "Btn8", 17 "Btn19", 20 "Btn25"), in the frame of their step.
    const struct {
        int click;
        const char* burst;
        int nth;
    } delayed[] = {{8, "strtsk", 2}, {17, "strtsk", 6}, {20, "strtsk", 8}};
    for (const auto& d : delayed) {
        SCOPED_TRACE("click " + std::to_string(d.click));
        const long click = frame_of_start(run, "click", d.click);
        ASSERT_GE(click, 0);
        EXPECT_EQ(frame_of_start(run, d.burst, d.nth), click + 30) << "0.5 s at 60 frames a second";
    }
    const auto scenes = run.of("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["index"], 0);
}

} // namespace
} // namespace lm::testing
