// Stage 3 played by the real game, headless and in a (dummy) window: the whole stage by its
// play script, and runs that branch off the script to try what a player may get wrong.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_run.h"
#include "tests/support/stage_screenshot.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace lm::testing {
namespace {

// The frame of the first event of this type and name at or after frame `from`.
long frame_of(const GameRun& run, const std::string& type, const std::string& name, long from = 0) {
    for (const auto& e : run.trace)
        if (e["type"] == type && e.value("name", "") == name && e["frame"].get<long>() >= from)
            return e["frame"];
    return -1;
}

class Stage3Play : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = new GameRun(run_game(play_script(), {"--scene", "3"})); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    const GameRun& run() const { return *run_; }

  private:
    static GameRun* run_;
};
GameRun* Stage3Play::run_ = nullptr;

TEST_F(Stage3Play, EightBoardsThenEightPoursThenNextAsksForStage4) {
    ASSERT_EQ(run().status, 0) << run().output;
    EXPECT_TRUE(run().of("fault").empty()) << run().of("fault").front().dump();
    // Every snap, sparkle, pour and the stage end, in order ("click" and the music aside).
    std::vector<std::string> effects;
    for (const auto& e : run().trace) {
        const std::string type = e["type"];
        if ((type != "particle" && type != "sound") || e["name"] == "click" || e["name"] == "Bgs")
            continue;
        effects.push_back(e["name"].get<std::string>() + (e["action"] == "stop" ? " stop" : ""));
    }
    // clang-format off
    EXPECT_EQ(effects,
              (std::vector<std::string>{
                  "tsk", "ts", "tsk", "ts2", "tsk", "ts3", "tsk", "ts4",            // boards
                  "tsk", "ts5", "tsk", "ts6", "tsk", "ts7", "tsk", "strtsk", "ts8",
                  // every pour is heard from its start to the bucket's return
                  "cmtDrop", "cmnt", "cmtDrop stop", "tsk",
                  "cmtDrop", "cmnt2", "cmtDrop stop", "tsk",
                  "cmtDrop", "cmnt3", "cmtDrop stop", "tsk",
                  "cmtDrop", "cmnt4", "cmtDrop stop",
                  "cmtDrop", "cmnt5", "cmtDrop stop", "tsk",
                  "cmtDrop", "cmnt6", "cmtDrop stop", "tsk",
                  "cmtDrop", "cmnt7", "cmtDrop stop", "tsk", "cmnt7 stop",
                  "cmtDrop", "cmnt8", "cmtDrop stop", "tsk",
                  "str2", "End"}));
    // clang-format on
    EXPECT_EQ(count(effect_names(run()), "click"), 17) << "sixteen presses and the next button";
    // Each press logged and "next" asking for stage 4: tests/stages/next_test.cpp.
}

TEST_F(Stage3Play, BoardsSitInTheirSlotsAndTheFrameStandsPouredWhenTheStageEnds) {
    const struct {
        const char* name;
        double x, y;
    } slots[] = {{"CF1", -4.36, -1.17},    {"CF2", 4.36, -1.21},     {"CB1", -3.83, 0.58},
                 {"CB2", 3.81, 0.56},      {"Top", -0.02, 0.08},     {"Btm", -0.03, -1.76},
                 {"Left", -4.1003, -0.77}, {"Right", 4.0632, -0.777}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.name);
        const auto o = run().object(s.name);
        expect_world(o, s.x, s.y);
        EXPECT_EQ(o["order"], 5);
        EXPECT_EQ(o["components"], nlohmann::json::array({"Sprite"})) << "drag and collider gone";
        EXPECT_EQ(o["color"][3], 0.0) << "taken off once the cement has set";
    }
    for (int i = 1; i <= 8; ++i) {
        const auto p = run().object("pilr" + std::to_string(i));
        EXPECT_GE(p["color"][3].get<double>(), 1.0) << p["name"];
        EXPECT_LT(p["color"][3].get<double>(), 1.02) << p["name"] << " stops once opaque";
    }
    const auto r1 = run().object("R1");
    expect_world(r1, 8.314, 0.472);
    EXPECT_EQ(r1["scale"][0], -1.0);
    EXPECT_EQ(r1["sprite"], "R (1)");
    const auto next = run().object("next");
    expect_world(next, 4.05, 2.41);
    EXPECT_TRUE(has(next, "ButtonEffect"));
    EXPECT_EQ(run().object("Arrow")["color"][3], 0.0);
}

TEST_F(Stage3Play, EachPourTakesTheBucketToItsPointFacingItsWayWithItsColliderBack) {
    // Dumped a moment after each drop: the pouring sprite, and neither the collider the drop
    // took nor a drag component until the next pour.
    const struct {
        double x, y, scale_x;
    } pours[] = {{-3.42, 0.612, 1},  {-2.7, 2.42, 1}, {3.523, 0.6, -1},  {2.94, 2.21, -1},
                 {-3.423, -0.71, 1}, {-2.7, 1.24, 1}, {-2.95, 0.986, 1}, {2.85, 0.8924, -1}};
    const auto r1_dumps = dumps(run(), "R1");
    ASSERT_EQ(r1_dumps.size(), 10u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE("pour " + std::to_string(i + 1));
        expect_world(r1_dumps[i], pours[i].x, pours[i].y);
        EXPECT_EQ(r1_dumps[i]["scale"][0].get<double>(), pours[i].scale_x);
        EXPECT_EQ(r1_dumps[i]["sprite"], "R (2)");
        EXPECT_EQ(r1_dumps[i]["order"], 50);
        EXPECT_EQ(r1_dumps[i]["components"], nlohmann::json::array({"Sprite"}));
    }
    // The stage end comes with the 0.5 s turn after the last pour, while the bucket still
    // stands at its last point (its move out waits 2 s).
    const long change3 = frame_of(run(), "particle", "cmnt8");
    const long last_tsk = frame_of(run(), "sound", "tsk", change3);
    EXPECT_EQ(frame_of(run(), "particle", "str2"), last_tsk + 30);
    EXPECT_GT(r1_dumps[8]["frame"].get<long>(), last_tsk + 30);
    EXPECT_LT(r1_dumps[8]["frame"].get<long>(), last_tsk + 120);
    expect_world(r1_dumps[8], 3.49, -1.62);
    EXPECT_EQ(r1_dumps[8]["scale"][0], -1.0);
}

TEST_F(Stage3Play, PoursLastTheirTimeStationaryOrAtTheBucketsSpeed) {
    // From the pour's burst to the snap at its end: 4 s for a stationary pour; 1 s, then the
    // way to the end point at the pour's speed, for a travelling one.
    const auto dist = [](double x0, double y0, double x1, double y1) {
        return std::hypot(x1 - x0, y1 - y0);
    };
    const struct {
        const char* burst;
        double seconds;
    } pours[] = {
        {"cmnt", 4},
        {"cmnt2", 4},
        {"cmnt3", 4},
        {"cmnt5", 1 + dist(-3.423, -0.71, 3.99, -0.75) / 3},
        {"cmnt6", 1 + dist(-2.7, 1.24, 3.81, 1.095) / 3},
        {"cmnt7", 1 + dist(-2.95, 0.986, -3.6498, -1.5351) / 4},
        {"cmnt8", 1 + dist(2.85, 0.8924, 3.49, -1.62) / 2},
    };
    for (const auto& p : pours) {
        SCOPED_TRACE(p.burst);
        const long start = frame_of(run(), "particle", p.burst);
        ASSERT_GE(start, 0);
        const long end = frame_of(run(), "sound", "tsk", start);
        EXPECT_NEAR(static_cast<double>(end - start), p.seconds * 60, 1.01);
    }
}

TEST_F(Stage3Play, CementStreamsRideOnTheBucketAndOnlyThePourSevenStreamIsStopped) {
    // Joined on the drops of pours 4 and 6, each at its own place under the bucket (the
    // bucket is mirrored at pour 4, upright at pour 6).
    const auto cmnt5 = dumps(run(), "cmnt5");
    ASSERT_EQ(cmnt5.size(), 1u);
    EXPECT_EQ(cmnt5[0]["parent"], "R1");
    expect_world(cmnt5[0], 2.94 + 0.87, 2.21 - 0.5);
    const auto cmnt6 = dumps(run(), "cmnt6");
    ASSERT_EQ(cmnt6.size(), 1u);
    EXPECT_EQ(cmnt6[0]["parent"], "R1");
    expect_world(cmnt6[0], -2.7 - 0.87, 1.24 - 0.5);
    std::vector<std::string> stopped;
    for (const auto& e : run().of("particle"))
        if (e["action"] == "stop") stopped.push_back(e["name"]);
    EXPECT_EQ(stopped, std::vector<std::string>{"cmnt7"});
}

// ------------------------------------------------------------------ what a player may do

// A waiting board's hint arrow stands over it, its tip at a fixed point just above the short
// boards. A child touches the arrow (here the middle of its picture, 0.46 above the tip): that
// takes the board, and carrying it by that point places it as well.
TEST(Stage3, TouchingTheHintArrowTakesTheWaitingBoard) {
    constexpr double kArrowX = -0.3511, kArrowY = -1.25 + 0.46; // the arrow's middle
    constexpr double dx = kArrowX - -0.42006, dy = kArrowY - -1.6;
    std::istringstream in(play_until("pour 1"));
    std::string script, line;
    bool carried = false;
    while (std::getline(in, line)) {
        double x = 0, y = 0, t = 0;
        if (line == "press -0.42006 -1.6") {
            script += "press " + std::to_string(kArrowX) + " " + std::to_string(kArrowY) + "\n";
            carried = true;
        } else if (carried && std::sscanf(line.c_str(), "glide %lf %lf %lf", &x, &y, &t) == 3) {
            script += "glide " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " " +
                      std::to_string(t) + "\n";
            carried = false;
        } else {
            script += line + "\n";
        }
    }
    script += "wait 1\n";
    for (const char* b : {"CF1", "CF2", "CB1", "CB2", "Top", "Btm", "Left", "Right"})
        script += std::string("dump ") + b + "\n";
    const GameRun run = play_stage(3, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count_logs(run, "yeshh"), 8) << "every board taken at its arrow";
    for (const char* b : {"CF1", "CF2", "CB1", "CB2", "Top", "Btm", "Left", "Right"}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(run.object(b)["order"], 5) << "placed";
        EXPECT_EQ(run.object(b)["components"], nlohmann::json::array({"Sprite"}));
    }
}

// Each board laid straight onto its outline (in one move, no frame anywhere else) snaps there;
// "Btm", which waits just above its slot, as well as the others.
TEST(Stage3, EveryBoardLaidExactlyOnItsOutlineSnaps) {
    const struct {
        const char* board;
        double x, y; // its slot, where its outline is drawn
    } boards[] = {{"CF1", -4.36, -1.17},    {"CF2", 4.36, -1.21},     {"CB1", -3.83, 0.58},
                  {"CB2", 3.81, 0.56},      {"Top", -0.02, 0.08},     {"Btm", -0.03, -1.76},
                  {"Left", -4.1003, -0.77}, {"Right", 4.0632, -0.777}};
    // The boards section cut before the press that takes the n-th board.
    const std::string boards_section = play_until("pour 1");
    const auto before_board = [&](int n) {
        std::size_t at = 0;
        for (int i = 0; i <= n; ++i)
            at = boards_section.find("press -0.42006 -1.6", at + (i ? 1 : 0));
        return boards_section.substr(0, at);
    };
    for (int n = 0; n < 8; ++n) {
        const auto& b = boards[n];
        SCOPED_TRACE(b.board);
        const GameRun run =
            play_stage(3, before_board(n) + "press -0.42006 -1.6\nmove " + std::to_string(b.x) +
                              " " + std::to_string(b.y) + "\nwait 0.1\ndump " + b.board + "\n");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto board = run.object(b.board);
        EXPECT_EQ(board["components"], nlohmann::json::array({"Sprite"})) << "dropped";
        EXPECT_EQ(board["order"], 5);
        expect_world(board, b.x, b.y);
    }
}

// Pouring, the bucket has no collider: a finger put on it then and held through the end of
// the pour, on into the next pour's zone, takes nothing; the bucket goes back and waits.
TEST(Stage3, TheBucketCannotBeTakenWhileItPours) {
    const GameRun run = play_stage(
        3, play_until_line("# -- pour 2") +
               "press 3.06 0.36\nglide -2.7 2.42 0.5\nrelease\nwait 1\ndump R1\n"
               "press -2.7 2.42\nwait 4\nmove 3.523 0.6\nwait 0.5\nmove 3.6 0.7\nwait 0.5\n"
               "release\nwait 1\ndump R1\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto r1 = dumps(run, "R1");
    ASSERT_GE(r1.size(), 2u);
    r1.erase(r1.begin(), r1.end() - 2); // the two of this case
    EXPECT_EQ(r1[0]["components"], nlohmann::json::array({"Sprite"})) << "pouring";
    EXPECT_EQ(count_logs(run, "yeshh"), 10) << "only the presses of the eight boards and two pours";
    EXPECT_LT(frame_of(run, "particle", "cmnt3"), 0) << "no third pour";
    expect_world(r1[1], -0.4244, -0.06558);
    EXPECT_EQ(r1[1]["components"], (nlohmann::json{"Sprite", "BoxCollider2D", "Scene3Drag"}))
        << "back, waiting for the third pour";
}

TEST(Stage3, TheBucketCanBePressedForAPourButNotWhileItPoursOrComesBack) {
    const GameRun run = run_game(play_until_line("# -- pour 1") +
                                     "press 3.06 0.36\nglide -3.42 0.612 0.5\nrelease\n"
                                     "wait 1\ntap-on R1\n"   // pouring
                                     "wait 3.5\ntap-on R1\n" // on its way back
                                     "wait 0.5\ndump R1\n"   // waiting for pour 2
                                     "tap-on R1\nwait 0.1\n",
                                 {"--scene", "3"});
    ASSERT_EQ(run.status, 0) << run.output;
    const long drop = frame_of(run, "particle", "cmnt");
    ASSERT_GE(drop, 0);
    long presses = 0, clicks = 0;
    for (const auto& e : run.trace) {
        if (e["frame"].get<long>() <= drop) continue;
        presses += e["type"] == "log" && e["text"] == "yeshh";
        clicks += e["type"] == "sound" && e["name"] == "click";
    }
    EXPECT_EQ(presses, 1) << "only the press for pour 2";
    EXPECT_EQ(clicks, 1);
    const auto waiting = run.object("R1");
    EXPECT_EQ(waiting["components"], (nlohmann::json{"Sprite", "BoxCollider2D", "Scene3Drag"}));
    EXPECT_EQ(waiting["sprite"], "R (1)");
}

TEST(Stage3, AfterATurnTheBucketMayBeTakenWhileItIsStillOnItsWayBack) {
    // The turn after pours 2, 4 and 7 takes 0.5 s and makes the bucket draggable; its move
    // back waits 0.5 s and takes 1 s more.
    const struct {
        const char* before;
        const char* press;
        const char* slot;
        double after; // seconds from the release (0.1 s after the drop): turned, not yet back
        double scale_x;
    } cases[] = {
        {"# -- pour 2", "3.06 0.36", "-2.7 2.42", 4.75, -1},
        {"# -- pour 4", "-0.4244 -0.06558", "2.94 2.21", 4.75, 1},
        {"# -- pour 7", "-0.4244 -0.06558", "-2.95 0.986", 2.4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const GameRun run =
            run_game(play_until_line(c.before) + "press " + c.press + "\nmove " + c.slot +
                         "\nwait 0.1\nrelease\nwait " + std::to_string(c.after) + "\ndump R1\n",
                     {"--scene", "3"});
        ASSERT_EQ(run.status, 0) << run.output;
        const auto r1 = run.object("R1");
        EXPECT_TRUE(has(r1, "Scene3Drag"));
        EXPECT_EQ(r1["scale"][0].get<double>(), c.scale_x);
        EXPECT_GT(std::hypot(r1["world"][0].get<double>() + 0.4244,
                             r1["world"][1].get<double>() + 0.06558),
                  0.05)
            << "still moving back";
    }
}

TEST(Stage3, ABucketTakenOnItsWayBackFollowsTheFingerAndStaysOnItsSlot) {
    // Taken 0.1 s after it may be (its move back still under way): it follows the finger, and
    // once dropped it pours from its slot; the move back no longer carries it off.
    const struct {
        const char* before;
        const char* slot;
        double x, y;
        double taken; // seconds from the release
    } cases[] = {
        {"# -- pour 2", "-2.7 2.42", 3.523, 0.6, 4.5},
        {"# -- pour 4", "2.94 2.21", -3.423, -0.71, 4.5},
        {"# -- pour 7", "-2.95 0.986", 2.85, 0.8924, 2.15},
    };
    const char* middle = "-0.4244 -0.06558";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const std::string press = c.before == std::string("# -- pour 2") ? "3.06 0.36" : middle;
        const std::string script = play_until_line(c.before) + "press " + press + "\nmove " +
                                   c.slot + "\nwait 0.1\nrelease\nwait " + std::to_string(c.taken) +
                                   "\npress-on R1\nmove 0 2.9\nwait 0.2\ndump R1\n" + "move " +
                                   std::to_string(c.x) + " " + std::to_string(c.y) +
                                   "\nwait 0.5\ndump R1\nrelease\n";
        const GameRun run = run_game(script, {"--scene", "3"});
        ASSERT_EQ(run.status, 0) << run.output;
        auto r1_dumps = dumps(run, "R1");
        ASSERT_GE(r1_dumps.size(), 2u);
        r1_dumps.erase(r1_dumps.begin(), r1_dumps.end() - 2); // this case's two
        EXPECT_TRUE(has(r1_dumps[0], "Scene3Drag"));
        expect_world(r1_dumps[0], 0, 2.9); // under the finger, not on its way back
        EXPECT_FALSE(has(r1_dumps[1], "Scene3Drag")) << "dropped";
        expect_world(r1_dumps[1], c.x, c.y);
    }
}

TEST(Stage3, TheBucketInAnotherPoursZoneDoesNotSnap) {
    const struct {
        const char* before;
        const char* press;
        std::vector<const char*> other_zones; // points in other pours' zones, not in this one's
        const char* slot;                     // this pour's slot: it snaps there at last
        const char* burst;
    } cases[] = {
        {"# -- pour 1",
         "3.06 0.36",
         {"-3 2", "2.5 -1", "3 2.5", "-3.5 -2.5"},
         "-3.42 0.612",
         "cmnt"},
        {"# -- pour 3", "-0.4244 -0.06558", {"3 2.5", "-3 -1", "-3 2"}, "3.523 0.6", "cmnt3"},
        {"# -- pour 5", "-0.4244 -0.06558", {"-3 1.3", "3 0", "-3 2.5"}, "-3.423 -0.71", "cmnt5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::string script = play_until_line(c.before) + "press " + c.press + "\n";
        for (const char* p : c.other_zones)
            script += std::string("move ") + p + "\nwait 0.1\n";
        script += "dump R1\nmove " + std::string(c.slot) + "\nwait 0.1\ndump R1\n";
        const GameRun run = run_game(script, {"--scene", "3"});
        ASSERT_EQ(run.status, 0) << run.output;
        const auto r1_dumps = dumps(run, "R1");
        ASSERT_GE(r1_dumps.size(), 2u);
        const auto held = r1_dumps[r1_dumps.size() - 2];
        EXPECT_TRUE(has(held, "Scene3Drag")) << "not snapped";
        EXPECT_EQ(held["order"], 60);
        const auto dropped = r1_dumps.back();
        EXPECT_FALSE(has(dropped, "Scene3Drag")) << "its own zone still works";
        EXPECT_GE(frame_of(run, "particle", c.burst, held["frame"]), 0) << "and its pour began";
        EXPECT_EQ(frame_of(run, "particle", c.burst),
                  frame_of(run, "particle", c.burst, held["frame"]))
            << "not before";
    }
}

} // namespace
} // namespace lm::testing
