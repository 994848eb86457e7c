// The title's exit dialog darkens what is behind it while it is in, and only then.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

namespace lm::testing {
namespace {

TEST(DimBehind, TheViewDarkensWhileTheExitDialogIsInAndClearsWhenItLeaves) {
    const GameRun run = run_game("wait 1\ndump popDim\nback\nwait 2\ndump popDim\n"
                                 "tap-on no\nwait 2\ndump popDim\n",
                                 {});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<nlohmann::json> dumps;
    for (const auto& e : run.of("object"))
        if (e.value("name", "") == "popDim") dumps.push_back(e);
    ASSERT_EQ(dumps.size(), 3u);
    const double before = dumps[0]["color"][3], in = dumps[1]["color"][3],
                 after = dumps[2]["color"][3];
    EXPECT_EQ(before, 0.0) << "the dialog waits off screen";
    EXPECT_GT(in, 0.4) << "dark enough to see";
    EXPECT_LT(in, 0.8) << "the title still shows through";
    EXPECT_EQ(after, 0.0);
    // The veil stays over the view wherever the dialog is.
    for (const auto& d : dumps) {
        EXPECT_NEAR(d["world"][0].get<double>(), 0, 1e-4);
        EXPECT_NEAR(d["world"][1].get<double>(), 0, 1e-4);
    }
}

} // namespace
} // namespace lm::testing
