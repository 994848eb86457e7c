// A part let go off its place, in every stage that drags parts: it jumps back to where it
// waited, keeps the order it was held at and its drag component (it is still to be placed),
// and the hint arrow is back over it. Played by the real game up to the moment the part may be
// taken, then taken on its pivot and let go away from every zone.
#include "tests/support/run_game.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

// Stage N's play script up to the line that starts with `marker` ("" for none of it).
std::string play_up_to(int stage, const std::string& marker) {
    const std::string all =
        read_text((fs::path(LM_TESTS_DIR) / ("stage" + std::to_string(stage)) / "data" / "play.txt")
                      .string());
    EXPECT_FALSE(all.empty()) << "stage " << stage << " has no play script";
    if (marker.empty()) return "";
    const auto at = all.find("\n" + marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return all.substr(0, at + 1);
}

struct LetGo {
    int stage;
    std::string before; // the play script up to this line, then `then`
    std::string then;   // until the part may be taken
    std::string part;
    std::string away;        // a point off every zone
    double x, y;             // its supply spot (local)
    double arrow_x, arrow_y; // the hint arrow after the release
    std::string drag;        // its drag component
};

void PrintTo(const LetGo& c, std::ostream* os) { *os << "stage " << c.stage << " " << c.part; }

class LetGoOff : public ::testing::TestWithParam<LetGo> {};

TEST_P(LetGoOff, JumpsBackStillToBePlacedWithTheArrowOverIt) {
    const LetGo& c = GetParam();
    const std::string script = play_up_to(c.stage, c.before) + c.then + "press-on " + c.part +
                               "\nglide " + c.away + " 0.3\nrelease\nwait 0.0166\ndump " + c.part +
                               "\ndump Arrow\n";
    const GameRun run = run_game(script, {"--scene", std::to_string(c.stage)});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto part = run.object(c.part);
    expect_xy(part, "local", c.x, c.y, 1e-4);
    EXPECT_EQ(part["order"], 60) << "a part let go keeps the order it was held at";
    EXPECT_TRUE(has(part, c.drag)) << "still to be placed";
    const auto arrow = run.object("Arrow");
    expect_world(arrow, c.arrow_x, c.arrow_y);
    EXPECT_EQ(arrow["color"][3], 1.0);
}

// The arrow points as the stages give them: over the waiting part, the tip at its top.
const LetGo kLetGo[] = {
    {2, "", "wait 1.2\n", "S1", "2 1", -0.12, -0.37, -0.06, 0.5068, "Scene2Drag"},
    {2, "# -- string S1 to S2", "", "thread", "0 1.5", -0.12, -0.37, -0.12, 0.13, "Scene2Drag"},
    {3, "dump Arrow", "", "CF1", "2 2", -0.42006, -1.6, -0.3511, -1.25, "Scene3Drag"},
    {3, "# -- pour 1", "", "R1", "0 2.5", 3.06, 0.36, 2.644, 1.31, "Scene3Drag"},
    {3, "# -- pour 3", "", "R1", "-2 2", -0.4244, -0.06558, -0.42, 1.4, "Scene3Drag"},
    {3, "# -- pour 6", "", "R1", "1 2", -0.4244, -0.06558, -0.42, 1.4, "Scene3Drag"},
    {3, "# -- pour 8", "", "R1", "-2 2", -0.4244, -0.06558, -0.42, 1.4, "Scene3Drag"},
    {5, "# -- sand", "tap-on B1\nwait 1.2\n", "R1", "-0.5 0.3", -2.3, 0.332, -2.1234, 1.56,
     "Scene5Drag"},
    {5, "# -- gravel", "tap-on B2\nwait 1.2\n", "tub", "-0.5 0.3", -1.75, -0.25, -1.72, 0.8,
     "Scene5Drag"},
    {5, "# -- cement", "tap-on B3\nwait 1.2\ntap-on cb\nwait 1.2\n", "cement", "-0.5 0.3", -1.75,
     -0.25, -1.77, 1.35, "Scene5Drag"},
    {5, "# -- water", "tap-on B4\nwait 1.2\n", "buketL", "-0.5 0.3", -1.75, -0.25, -1.72, 0.8,
     "Scene5Drag"},
    {6, "", "wait 0.5\ntap 3.72 0.9\nwait 13.3\n", "R1", "4.2 2.4", 2.572, -0.9446, 1.942, 0.29844,
     "Scene6Drag"},
    {8, "", "wait 1.1\n", "upperW1", "-3 -2", -0.0447, -0.72, 0.04, -0.2, "Scene8Drag"},
    {9, "# -- 15 windows", "wait 2.3\n", "Win1", "3.4 -1.2", 0.03, -0.38, 0.03, 0.23, "Scene9Drag"},
    {10, "# -- the sign", "", "S", "3.5 -0.5", 1.46, -1.63, 1.46, -1.1414, "Scene10Drag"},
};

INSTANTIATE_TEST_SUITE_P(EveryStage, LetGoOff, ::testing::ValuesIn(kLetGo), [](const auto& info) {
    return "Stage" + std::to_string(info.param.stage) + "_" + std::to_string(info.index);
});

} // namespace
} // namespace lm::testing
