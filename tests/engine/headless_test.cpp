// Headless runs: script lines, a scripted run over the example scene read back from its trace,
// and the time limit.
#include "engine_fixture.h"
#include "platform/headless/runner.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace lm::testing {
namespace {

using headless::Command;

TEST(Script, ABadLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // The cases also fix the finer rules: spaces around a command are ignored, commands are
    // case-sensitive, a comma is no decimal point, \r\n ends a line, and a comment cannot stand in
    // for a name.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        headless::ScriptError error{0, ""};
        EXPECT_FALSE(headless::parse_script(c.text, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.says);
    }
}

// The name runs to the comment sign, inner space kept and trailing spaces cut. The last line has
// no newline and must still be read.
TEST(Script, NamesKeepTheirSpacesAndCommentsGo) {
    headless::ScriptError error{0, ""};
    const auto script = headless::parse_script(
        "# start\npress-on Go Button  # the green one\nglide -1 2.5 0.5", error);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->size(), 2u);
    EXPECT_EQ((*script)[0].kind, Command::Kind::PressOn);
    EXPECT_EQ((*script)[0].name, "Go Button");
    EXPECT_EQ((*script)[0].line, 2);
    EXPECT_EQ((*script)[1].kind, Command::Kind::Glide);
    EXPECT_EQ((*script)[1].x, -1);
    EXPECT_EQ((*script)[1].y, 2.5f);
    EXPECT_EQ((*script)[1].seconds, 0.5);
}

// Runs the example scene and turns the trace text into JSON events. The trace writes to out, and
// members initialise in declaration order, so out must stay declared before trace.
class HeadlessTest : public EngineTest {
  protected:
    HeadlessTest() : trace(engine, out) {
        content.set_scene_file(0, LM_TEST_DATA_DIR "/example_scene.json");
        engine.load_scene(0);
    }
    // Meant for one call per test: out is not emptied between calls, so a second call would parse
    // the earlier lines again and add them to events twice. A null script leaves the option unset,
    // so the time limit alone ends the run.
    headless::RunResult run(const char* script, std::optional<double> seconds = {}) {
        headless::RunOptions options;
        if (script) {
            headless::ScriptError error{0, ""};
            options.script = headless::parse_script(script, error);
            EXPECT_TRUE(options.script) << error.message;
        }
        options.seconds = seconds;
        // The observer goes in before the run starts, so events of frame 0, such as the first
        // sound, are in the trace.
        engine.add_observer(trace);
        const auto result = headless::run(engine, options, &trace);
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return result;
    }
    // Keeps the order of the trace, so an index in the result is also an order in time.
    std::vector<nlohmann::json> of(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : events)
            if (e["type"] == type) found.push_back(e);
        return found;
    }

    std::ostringstream out;
    headless::Trace trace;
    std::vector<nlohmann::json> events;
};

// The dump and the press follow the same wait and take no time themselves, so both land in frame 6
// (0.1 s at 60 frames a second).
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
    EXPECT_NEAR(engine.time(), 0.95, 1e-9);

    const auto logs = of("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["text"], "picked Crate");
    EXPECT_EQ(logs[0]["frame"], 6) << "the press lands at 0.1 s";
    EXPECT_NEAR(logs[0]["t"].get<double>(), 0.1, 1e-9);
    // Drags in every frame after the press up to the release: frames 7 to 44.
    EXPECT_EQ(logs[1]["text"], "dropped Crate after 38 drags");
    // The release comes after 0.1 + 0.05 + 0.5 + 0.1 = 0.75 s, which is frame 45.
    EXPECT_EQ(logs[1]["frame"], 45);

    const auto dumps = of("object");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["frame"], 6);
    // Dumped before the press, so this is the place the scene file gives the crate. The press at
    // 1, 0 hits its centre, and the crate later ends exactly on the pointer.
    EXPECT_EQ(dumps[0]["world"], (nlohmann::json{1, 0, -1}));
    EXPECT_EQ(dumps[0]["sprite"], "brick");
    EXPECT_EQ(dumps[0]["order"], 5);
    EXPECT_EQ(dumps[0]["components"], (nlohmann::json{"Sprite", "BoxCollider2D", "Dragger"}));
    EXPECT_EQ(dumps[1]["world"], (nlohmann::json{3, 1, -1})) << "the glide ends on its point";
    // The whole object is compared, so an extra key would fail. The time is copied from the event
    // itself and is therefore left unchecked here.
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
    // The last 0.2 s of waiting add 12 frames but no event.
    EXPECT_EQ(events.back()["frame"], 45) << "nothing happened after the release";
}

TEST_F(HeadlessTest, TheTimeLimitEndsARunAndAScriptThatEndsFirstEndsItSooner) {
    struct Case {
        const char* script;
        std::optional<double> seconds;
        std::uint64_t frames;
    };
    // Whichever ends first decides, at 60 frames a second: 0.5 s gives 30 frames, 0.25 s gives 15,
    // and a script of 0.2 s ends after 12 although 5 s are allowed.
    const Case cases[] = {
        {"wait 10\n", 0.5, 30},
        {nullptr, 0.25, 15},
        {"wait 0.2\n", 5.0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script ? c.script : "no script");
        // Each case gets its own content and engine, so nothing carries over from the case before.
        // The content is declared first and so is destroyed after the engine built on it.
        Content fresh(LM_TEST_DATA_DIR);
        fresh.registry().add<Dragger>();
        fresh.registry().add("Probe", [this] { return std::make_unique<Probe>(&journal, ""); });
        fresh.set_scene_file(0, LM_TEST_DATA_DIR "/example_scene.json");
        Engine e(fresh);
        e.load_scene(0);
        headless::RunOptions options;
        headless::ScriptError error{0, ""};
        if (c.script) options.script = headless::parse_script(c.script, error);
        options.seconds = c.seconds;
        // A run needs no trace: null is passed here and the result is still filled in.
        const auto result = headless::run(e, options, nullptr);
        EXPECT_EQ(result.end, headless::RunResult::End::Finished);
        EXPECT_EQ(result.frames, c.frames);
        EXPECT_EQ(e.scene_index(), 0);
    }
}

} // namespace
} // namespace lm::testing
