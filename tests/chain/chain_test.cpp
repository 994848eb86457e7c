// The game from its real entry: the title, then stages 1 to 3 played through by their own
// scripts, ending right after stage 3's "next" asks for stage 4.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

namespace lm::testing {
namespace {

TEST(Chain, TitleThenStages1To3ThenStage4IsAskedFor) {
    const std::string script = read_text(LM_TEST_DATA_DIR "/title_to_stage1.txt") +
                               read_text(LM_TEST_DATA_DIR "/../../stage1/data/play.txt") +
                               read_text(LM_TEST_DATA_DIR "/../../stage2/data/play.txt") +
                               read_text(LM_TEST_DATA_DIR "/../../stage3/data/play.txt");
    const GameRun run = run_game(script, {"--seconds", "300"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();

    std::vector<int> scenes;
    for (const auto& e : run.of("scene"))
        scenes.push_back(e["index"]);
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 3, 4}));

    // The interstitial shows on the way from the title to stage 1, before stage 1 is asked for.
    long shown = -1;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i)
        if (run.trace[i]["type"] == "ad" && run.trace[i].value("name", "") == "interstitial shown")
            shown = i;
    ASSERT_GE(shown, 0);
    EXPECT_LT(shown, run.find("scene", "", 1)); // the request for stage 1 comes after it

    // Stage 1's own line, then every placement of stages 2 and 3 pressed.
    const auto logs = run.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "y"), 1);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "yeshh"), 12 + 16);
    // The title music plays on through every stage: it is never stopped.
    for (const auto& e : run.of("sound")) {
        if (e["name"] == "Bgs") {
            EXPECT_EQ(e["action"], "play");
        }
    }
}

} // namespace
} // namespace lm::testing
