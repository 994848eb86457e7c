// Every stage played through its play script ends the same way: each press of a part wrote
// "yeshh", nothing went missing, and the press of its last button asks, in that frame, for
// the scene that follows (stage 10's "home" for the title).
#include "tests/support/run_game.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lm::testing {
namespace {

struct Ending {
    int stage;
    long presses; // of parts: one "yeshh" each
    int next;     // the scene it asks for
};

void PrintTo(const Ending& e, std::ostream* os) { *os << "stage " << e.stage; }

class PlayedThrough : public ::testing::TestWithParam<Ending> {};

TEST_P(PlayedThrough, EveryPressOfAPartIsLoggedAndTheLastButtonAsksForTheNextScene) {
    const Ending& e = GetParam();
    const std::string script = read_text((std::filesystem::path(LM_TESTS_DIR) /
                                          ("stage" + std::to_string(e.stage)) / "data" / "play.txt")
                                             .string());
    ASSERT_FALSE(script.empty());
    const GameRun run = run_game(script, {"--scene", std::to_string(e.stage)});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();
    const auto scenes = run.of("scene");
    ASSERT_EQ(scenes.size(), 2u) << "the stage itself, then the next";
    EXPECT_EQ(scenes[0]["index"], e.stage);
    EXPECT_EQ(scenes[1]["index"], e.next);
    // The click of that press, and the request in the same frame.
    long last_click = -1;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i)
        if (run.trace[i]["type"] == "sound" && run.trace[i]["name"] == "click" &&
            run.trace[i]["frame"] <= scenes[1]["frame"])
            last_click = i;
    ASSERT_GE(last_click, 0);
    EXPECT_EQ(run.trace[last_click]["frame"], scenes[1]["frame"]);
    EXPECT_EQ(count_logs(run, "yeshh"), e.presses);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, PlayedThrough,
                         ::testing::Values(Ending{1, 0, 2}, Ending{2, 12, 3}, Ending{3, 16, 4},
                                           Ending{4, 6, 5}, Ending{5, 4, 6}, Ending{6, 1, 7},
                                           Ending{7, 0, 8}, Ending{8, 3, 9}, Ending{9, 19, 10},
                                           Ending{10, 1, 0}),
                         [](const auto& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

} // namespace
} // namespace lm::testing
