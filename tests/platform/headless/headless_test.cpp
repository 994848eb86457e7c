// Headless runs: script lines, a scripted run over the example scene read back from its trace,
// and the time limit.
#include "platform/headless/runner.h"
#include "tests/support/engine_fixture.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace lm::testing {
namespace {

using headless::Command;

// Parsing stops at a fault and returns nothing, with the line and message left in the error. Both
// are compared exactly, so a change of wording in the parser has to be made here too.
TEST(Script, ABadLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"wait\n", 1, "wait takes 1 number(s)"},
        {"wait 1\n\n# a comment\npress 1\n", 4, "press takes 2 number(s)"},
        {"  tap 1 2 3  \n", 1, "tap takes 2 number(s)"},
        {"wait 1\njump 1 2\n", 2, "unknown command \"jump\""},
        {"Wait 1\n", 1, "unknown command \"Wait\""},
        {"glide 1 2 fast\n", 1, "\"fast\" is not a number"},
        {"move 1 2,5\n", 1, "\"2,5\" is not a number"},
        {"wait 1\r\nwait -0.5\r\n", 2, "a time cannot be negative"},
        {"dump\n", 1, "dump needs an object name"},
        {"release\npress-on   # nobody\n", 2, "press-on needs an object name"},
        {"key-down\n", 1, "key-down needs a key name"},
        // One finger: a press or a tap while it is down, as no hand can make.
        {"press 0 0\nwait 1\npress 1 0\n", 3,
         "the finger is already down (pressed on line 1): release it first"},
        {"tap 0 0\npress-on A\nglide 1 1 1\ntap-on B\n", 4,
         "the finger is already down (pressed on line 2): release it first"},
        {"press 0 0\nrelease\npress 1 0\ntap 2 0\n", 4,
         "the finger is already down (pressed on line 3): release it first"},
        // Numbers are finite and within limits: no run for ever, no overflowing step count.
        {"wait 1e308\n", 1, "a time is at most 3600 seconds"},
        {"glide 0 0 3e38\n", 1, "a time is at most 3600 seconds"},
        {"wait 1e400\n", 1, "\"1e400\" is not a number"},
        {"wait nan\n", 1, "\"nan\" is not a number"},
        {"press 1e9 0\n", 1, "a point lies within ±1000 world units"},
        {"tap 0 -1001\n", 1, "a point lies within ±1000 world units"},
        // Bad tokens are quoted readably: bytes outside printable ASCII escaped, long ones cut.
        {"jump\xff\x01\n", 1, "unknown command \"jump\\xff\\x01\""},
        {"wait 1\"2\n", 1, "\"1\\x222\" is not a number"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", 1,
         "unknown command \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" (50 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        headless::ScriptError error{0, ""};
        EXPECT_FALSE(headless::parse_script(c.text, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.says);
    }
}

TEST(Script, NamesKeepTheirSpacesAndCommentsGo) {
    headless::ScriptError error{0, ""};
    const auto script = headless::parse_script(
        "# start\npress-on Go Button  # the green one\nglide -1 2.5 0.5", error);
    ASSERT_TRUE(script);
    // Three lines give two commands, as the comment line yields none.
    ASSERT_EQ(script->size(), 2u);
    EXPECT_EQ((*script)[0].kind, Command::Kind::PressOn);
    // The space inside the name stays, while the two before the comment sign are trimmed.
    EXPECT_EQ((*script)[0].name, "Go Button");
    EXPECT_EQ((*script)[0].line, 2);
    EXPECT_EQ((*script)[1].kind, Command::Kind::Glide);
    EXPECT_EQ((*script)[1].x, -1);
    EXPECT_EQ((*script)[1].y, 2.5f);
    EXPECT_EQ((*script)[1].seconds, 0.5);
}

// Loads the example scene and turns the trace text back into JSON events. A test calls run() once
// and then picks events by type with of().
class HeadlessTest : public EngineTest {
  protected:
    HeadlessTest() : trace(engine, out) {
        // The scene file has to be set first, because load_scene(0) looks it up by that index.
        content.set_scene_file(0, LM_ENGINE_TEST_DATA "/example_scene.json");
        engine.load_scene(0);
    }
    // Meant for one call per test: out is not cleared and the trace is added as an observer each
    // time, so a second call would parse the first run's lines again.
    headless::RunResult run(const char* script, std::optional<double> seconds = {}) {
        headless::RunOptions options;
        if (script) {
            headless::ScriptError error{0, ""};
            options.script = headless::parse_script(script, error);
            // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns
            // void.
            EXPECT_TRUE(options.script) << error.message;
        }
        options.seconds = seconds;
        engine.add_observer(trace);
        const auto result = headless::run(engine, options, &trace);
        // One JSON object per line. A malformed line makes parse throw, which fails the test.
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return result;
    }
    // Keeps the order of the trace, so the indexes used by the tests follow the order of events.
    std::vector<nlohmann::json> of(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : events)
            if (e["type"] == type) found.push_back(e);
        return found;
    }

    // Must stay declared before trace: members are built in declaration order, and the trace is
    // handed this stream.
    std::ostringstream out;
    headless::Trace trace;
    std::vector<nlohmann::json> events;
};

TEST_F(HeadlessTest, AScriptCarriesTheCrateAndTheTraceTellsHowItWent) {
    const auto result = run(R"(# pick up the crate and carry it to the right
wait 0.1
dump Crate
press 1 0
wait 0.05
glide 3 1 0.5
wait 0.1
release
dump Crate
dump Nobody
wait 0.2
)");
    EXPECT_EQ(result.end, headless::RunResult::End::Finished);
    EXPECT_EQ(result.status, 0);
    // 0.1 + 0.05 + 0.5 + 0.1 + 0.2 s of waiting and gliding: 57 frames, then the run ends.
    EXPECT_EQ(result.frames, 57u);
    // 57 frames at 60 a second are 0.95 s; the tolerance takes up rounding from adding the steps.
    EXPECT_NEAR(engine.time(), 0.95, 1e-9);

    const auto logs = of("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["text"], "picked Crate");
    EXPECT_EQ(logs[0]["frame"], 6) << "the press lands at 0.1 s";
    EXPECT_NEAR(logs[0]["t"].get<double>(), 0.1, 1e-9);
    // Drags in every frame after the press up to the release: frames 7 to 44.
    EXPECT_EQ(logs[1]["text"], "dropped Crate after 38 drags");
    // Frame 6 for the press, then 0.05 + 0.5 + 0.1 s, which is 3 + 30 + 6 frames, gives 45 for the
    // release.
    EXPECT_EQ(logs[1]["frame"], 45);

    const auto dumps = of("object");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["frame"], 6);
    // Dumped just before the press in the same frame, so this is the resting place. JSON numbers
    // compare by value, so whole numbers here match floats in the trace.
    EXPECT_EQ(dumps[0]["world"], (nlohmann::json{1, 0, -1}));
    EXPECT_EQ(dumps[0]["sprite"], "brick");
    EXPECT_EQ(dumps[0]["order"], 5);
    EXPECT_EQ(dumps[0]["components"], (nlohmann::json{"Sprite", "BoxCollider2D", "Dragger"}));
    EXPECT_EQ(dumps[1]["world"], (nlohmann::json{3, 1, -1})) << "the glide ends on its point";
    // The whole object is compared, so a missing name must carry no position or sprite. The time
    // is copied from the dump itself to leave it out; the frame already fixes the moment.
    EXPECT_EQ(dumps[2], (nlohmann::json{{"frame", 45},
                                        {"t", dumps[2]["t"]},
                                        {"type", "object"},
                                        {"name", "Nobody"},
                                        {"missing", true}}));

    const auto sounds = of("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "Hum");
    EXPECT_EQ(sounds[0]["action"], "play");
    EXPECT_EQ(sounds[0]["frame"], 0);
    // The last wait of 0.2 s runs 12 more frames, from 45 to 57, and adds no event.
    EXPECT_EQ(events.back()["frame"], 45) << "nothing happened after the release";
}

// A glide in the frame of its press starts at the press point: the crate never jumps to where
// an earlier drag left the finger. Its last step lands exactly on the target.
TEST_F(HeadlessTest, AGlideStartsWhereTheFingerIsNowAndEndsExactlyOnItsPoint) {
    // Set up by hand instead of through run(), because the test needs the after_frame hook.
    headless::RunOptions options;
    headless::ScriptError error{0, ""};
    options.script =
        headless::parse_script("wait 0.1\n"
                               "press -4 -3\nglide -4 -2 0.1\nrelease\n" // a drag on nothing
                               "wait 0.1\n"
                               "press 1 0\nglide 0.3 0.7 0.5\nrelease\nwait 0.1\n"
                               "dump Crate\n",
                               error);
    ASSERT_TRUE(options.script);
    float lowest_x = 10, lowest_y = 10;
    options.after_frame = [&](Engine& e) {
        const GameObject* crate = e.try_find("Crate");
        // The first drag ends at 0.2 s and the second press comes at 0.3 s, so the time test
        // leaves only frames of the carry.
        if (e.time() > 0.3 && crate && e.pointer_held()) {
            lowest_x = std::min(lowest_x, crate->position().x);
            lowest_y = std::min(lowest_y, crate->position().y);
        }
    };
    engine.add_observer(trace);
    ASSERT_EQ(headless::run(engine, options, &trace).status, 0);
    // The carry goes from (1, 0) to (0.3, 0.7), so x only falls to 0.3 and y only rises from 0. A
    // glide starting at the old finger point (-4, -2) would take the crate below both bounds.
    EXPECT_GE(lowest_x, 0.3f) << "the carry went left of its target";
    EXPECT_GE(lowest_y, 0.0f) << "the carry went below its press point";
    std::istringstream in(out.str());
    nlohmann::json dump;
    for (std::string line; std::getline(in, line);)
        if (auto j = nlohmann::json::parse(line); j["type"] == "object") dump = j;
    // Read back as float for an exact match: 0.3f widened to double is not the double 0.3.
    EXPECT_EQ(dump["world"][0].get<float>(), 0.3f);
    EXPECT_EQ(dump["world"][1].get<float>(), 0.7f);
}

// The name is looked up when the line runs, not when the script is parsed, so parsing succeeds and
// the run itself ends with status 2.
TEST_F(HeadlessTest, APressOnOfANameTheSceneLacksStopsTheRunNamingScriptAndLine) {
    headless::RunOptions options;
    headless::ScriptError error{0, ""};
    options.script = headless::parse_script("wait 0.1\npress-on Nob\xc3ody\n", error);
    options.script_name = "walk.txt";
    ASSERT_TRUE(options.script);
    const auto result = headless::run(engine, options, &trace);
    EXPECT_EQ(result.end, headless::RunResult::End::ScriptFailed);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.message, "walk.txt:2: no object named \"Nob\\xc3ody\" when the line ran");
    // The wait of 0.1 s gives 6 frames, and the failing line adds none.
    EXPECT_EQ(result.frames, 6u) << "it ran up to that line";
}

// Names, log lines and addresses may carry any bytes; the trace stays valid JSON Lines.
TEST_F(HeadlessTest, BytesThatAreNotUtf8AreWrittenSafelyIntoTheTrace) {
    engine.add_observer(trace);
    // A log line, an object name and an address each carry a broken byte sequence, and each must
    // give exactly one line of trace.
    engine.log("bad \xff\xfe line");
    trace.dump("Cr\xe9te");
    engine.open_url("https://example.org/\xc3");
    std::istringstream in(out.str());
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        // The parser throws on invalid UTF-8, so getting past this line is itself the check.
        const auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j.contains("type"));
    }
    EXPECT_EQ(lines, 3);
    // Each bad byte becomes one replacement character, U+FFFD, written as ef bf bd: two bytes in,
    // two characters out.
    EXPECT_NE(out.str().find("bad \xef\xbf\xbd\xef\xbf\xbd line"), std::string::npos);
}

TEST_F(HeadlessTest, TheTimeLimitEndsARunAndAScriptThatEndsFirstEndsItSooner) {
    struct Case {
        const char* script;
        std::optional<double> seconds;
        std::uint64_t frames;
    };
    // Whichever ends first decides, at 60 frames a second: the 0.5 s limit cuts the long wait at
    // 30, no script runs the full 0.25 s for 15, and a 0.2 s script ends at 12, well before its 5
    // s limit.
    const Case cases[] = {
        {"wait 10\n", 0.5, 30},
        {nullptr, 0.25, 15},
        {"wait 0.2\n", 5.0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script ? c.script : "no script");
        // New content and a new engine for each row, so frames count from 0. The component types
        // are registered before the scene is loaded, since the scene names them.
        Content fresh(LM_ENGINE_TEST_DATA);
        fresh.registry().add<Dragger>();
        fresh.registry().add("Probe", [this] { return std::make_unique<Probe>(&journal, ""); });
        fresh.set_scene_file(0, LM_ENGINE_TEST_DATA "/example_scene.json");
        Engine e(fresh);
        e.load_scene(0);
        headless::RunOptions options;
        headless::ScriptError error{0, ""};
        if (c.script) options.script = headless::parse_script(c.script, error);
        options.seconds = c.seconds;
        // Runs without a trace, so the null pointer has to be accepted.
        const auto result = headless::run(e, options, nullptr);
        EXPECT_EQ(result.end, headless::RunResult::End::Finished);
        EXPECT_EQ(result.frames, c.frames);
        EXPECT_EQ(e.scene_index(), 0);
    }
}

} // namespace
} // namespace lm::testing
