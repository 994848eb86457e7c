// The real little-mason, headless: title -> play -> bar -> interstitial -> stage 1 in the trace,
// runs that start at a stage, and the settings, preferences and store page of the executable.
#include "app/session.h"
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lm::testing {
namespace {

using nlohmann::json;

// One trace event as "type what": the log text, the ad event's name ("interstitial shown"),
// the scene index, or the sound's name.
std::string line_of(const json& e) {
    // Missing fields fall back to defaults, so an event without a name or unit still gives a line
    // instead of throwing. An ad event named "banner shown" for lm-test-banner becomes "ad banner
    // shown lm-test-banner". A log's level is left out and has to be checked on the trace itself.
    const std::string type = e.value("type", "");
    if (type == "log") return "log " + e.value("text", "");
    if (type == "ad") return "ad " + e.value("name", "") + " " + e.value("unit", "");
    if (type == "scene") return "scene " + std::to_string(e.value("index", -1));
    if (type == "sound" || type == "particle") return type + " " + e.value("name", "");
    return type;
}

// Gives one line per event in trace order, so an index into the lines is also an index into
// run.trace.
std::vector<std::string> lines_of(const GameRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.trace)
        out.push_back(line_of(e));
    return out;
}

// `wanted` appears in `lines` in this order (other lines may come between).
void expect_in_order(const std::vector<std::string>& lines,
                     const std::vector<std::string>& wanted) {
    // The position only moves forward. For lines a, x, b and wanted a, b it goes from 0 to 1,
    // skips x, matches at 2 and ends at 3. Stepping past each match means a line wanted twice
    // needs two events.
    std::size_t at = 0;
    for (const std::string& w : wanted) {
        while (at < lines.size() && lines[at] != w)
            ++at;
        // A failed ASSERT returns from this helper only; the calling test carries on with its
        // later checks.
        ASSERT_LT(at, lines.size()) << "missing, or out of order: " << w;
        ++at;
    }
}

// The tap comes at 1 s, the bar is full at about 6.6 s and the ad closes at about 8.6 s. The
// script runs to about 12 s, which leaves some 3.4 s for the slow unit to load after that. A
// shorter wait could cut off the end of the expected list.
const char* const kPlay = "wait 1\ntap-on play\nwait 11\n";

TEST(TitleRun, PlayFillsTheBarShowsTheInterstitialAndLoadsStageOne) {
    const GameRun run = run_game(kPlay, {});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = lines_of(run);
    expect_in_order(lines,
                    {
                        "scene 0",
                        "sound Bgs",
                        "log Enter a valid package name in inspector view!",
                        // 0.5 s: the SDK is ready
                        "ad interstitial created lm-test-interstitial",
                        "ad interstitial load_requested lm-test-interstitial",
                        "ad banner created lm-test-banner",
                        "ad banner load_requested lm-test-banner",
                        "ad rewarded created lm-test-rewarded",
                        "ad rewarded load_requested lm-test-rewarded",
                        // 0.8 s: everything filled
                        "ad interstitial loaded lm-test-interstitial",
                        "ad banner loaded lm-test-banner",
                        "ad banner shown lm-test-banner",
                        "ad rewarded loaded lm-test-rewarded",
                        "log HandleInterstitialLoaded event received",
                        "log HandleAdLoaded event received",
                        "log RewardedAdLoaded event received",
                        // play, the bar, the ad and stage 1
                        "sound click",
                        "ad interstitial shown lm-test-interstitial",
                        "scene 1",
                        "log HandleInterstitialOpened event received",
                        "ad banner hidden lm-test-banner", // stage 1 starts
                        // 2 s later the card closes by itself; the next unit of the rotation loads
                        "ad interstitial closed lm-test-interstitial",
                        "log HandleInterstitialClosed event received",
                        "ad interstitial destroyed lm-test-interstitial",
                        "ad interstitial created lm-test-interstitial-slow",
                        "ad interstitial load_requested lm-test-interstitial-slow",
                        "ad interstitial loaded lm-test-interstitial-slow",
                        "log HandleInterstitialLoaded event received",
                    });
    // The ad showed in the frame the bar was full, and stage 1 was asked for in that frame.
    const long shown = run.find("ad", "interstitial shown");
    // The search starts at the click, because the title's own scene event comes earlier in the
    // trace and would be found first.
    const long stage1 = run.find("scene", "", run.find("sound", "click"));
    ASSERT_GE(shown, 0);
    EXPECT_EQ(run.trace[stage1]["index"], 1);
    EXPECT_EQ(run.trace[shown]["frame"], run.trace[stage1]["frame"]);
    // Pressed at 1 s: (9.6 - 1.2) / 1.5 = 5.6 s of filling, give or take a frame.
    EXPECT_NEAR(run.trace[stage1]["t"].get<double>(), 6.6, 0.05);
    const double closed = run.trace[run.find("ad", "interstitial closed")]["t"];
    EXPECT_NEAR(closed - run.trace[shown]["t"].get<double>(), 2.0, 0.05);
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
}

// A few known texts are checked for their exact level, then every log event for having one of the
// three levels. A missing level reads as an empty string and fails that second check.
TEST(TitleRun, EveryLogLineCarriesItsLevel) {
    const GameRun run = run_game(kPlay, {});
    ASSERT_EQ(run.status, 0) << run.output;
    const struct {
        const char* text;
        const char* level;
    } cases[] = {
        {"Enter a valid package name in inspector view!", "error"},
        {"HandleAdLoaded event received", "info"},
        {"HandleInterstitialLoaded event received", "info"},
    };
    for (const auto& c : cases) {
        const long at = run.find("log", c.text);
        ASSERT_GE(at, 0) << c.text;
        EXPECT_EQ(run.trace[at]["level"], c.level) << c.text;
    }
    for (const auto& e : run.of("log")) {
        const std::string level = e.value("level", "");
        EXPECT_TRUE(level == "info" || level == "warning" || level == "error") << e.dump();
    }
}

// The whole traces are compared, times and frame numbers included, so anything taken from the wall
// clock or from unseeded randomness would show up here.
TEST(TitleRun, AHeadlessRunIsTheSameEveryTime) {
    const GameRun a = run_game(kPlay, {});
    const GameRun b = run_game(kPlay, {});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.trace, b.trace);
}

TEST(TitleRun, AStageStartedDirectlyHasTheKeptObjectsAndTheSdkReady) {
    const GameRun run = run_game("wait 0.5\ndump MobAdsNetwork\ndump Bgs\n", {"--scene", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.output;
    const json glue = run.object("MobAdsNetwork");
    ASSERT_FALSE(glue.value("missing", false));
    EXPECT_EQ(glue["components"], json::array({"MobAdsNetwork"}));
    EXPECT_EQ(run.object("Bgs")["components"], json::array({"AudioSource", "BgSoundController"}));
    // The music plays as the title leaves it: from the first frame, started once.
    const auto music = run.of("sound");
    // Has to stop the test when there is no sound event, since front() on an empty vector is
    // undefined.
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.front()["name"], "Bgs");
    EXPECT_EQ(music.front()["action"], "play");
    EXPECT_EQ(music.front()["frame"], 0);
    // Counts every sound event of Bgs whatever its action, so a stop or a second play would both
    // raise it above 1.
    long starts = 0;
    for (const auto& e : music)
        starts += e["name"] == "Bgs";
    EXPECT_EQ(starts, 1);
    const auto lines = lines_of(run);
    // Ready in the first frame, before the stage's start, whose HideBanner finds the banner
    // still loading: it never comes on screen.
    expect_in_order(lines,
                    {"scene 1", "ad banner created lm-test-banner",
                     "ad banner loaded lm-test-banner", "log HandleAdLoaded event received"});
    EXPECT_EQ(run.trace[run.find("ad", "banner created")]["frame"], 0);
    // find gives -1 when no event matches, so this asserts that the banner never appeared.
    EXPECT_EQ(run.find("ad", "banner shown"), -1) << "hidden by stage 1 before it filled";
    EXPECT_EQ(run.find("log", "Enter a valid package name in inspector view!"), -1)
        << "no check once the SDK is ready";
}

// Gives the game a settings file of its own for as long as the object lives. The child process
// inherits XDG_CONFIG_HOME, so the object must be created before run_game and stay in scope during
// it. The directory name holds the process id, which keeps test processes running side by side
// apart; two objects alive in one process would share the directory.
class ConfigDir {
  public:
    explicit ConfigDir(const std::string& settings_json) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("lm-config-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "little-mason");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // any run reads it.
        std::ofstream(dir_ / "little-mason" / "settings.json") << settings_json;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Remembers whether the variable existed at all, because a std::string cannot be made from
        // a null pointer and an empty old_ could not tell unset from empty.
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    // Restores the environment first and then deletes the directory, so the variable does not
    // point at a removed path in between.
    ~ConfigDir() {
        if (had_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }

  private:
    std::filesystem::path dir_;
    std::string old_;
    bool had_ = false;
};

// Both sources apply in one run: the store page and interstitial list come from the file, the
// banner unit from --set. The first interstitial unit fails on purpose, so the list also shows the
// rotation moving on to the second one.
TEST(TitleRun, TheSettingsFileAndTheCommandLineSetTheUnitsAndTheStorePage) {
    ConfigDir config(R"({"StorePage": "https://example.org/from-file",
                         "InterstitialIds": ["lm-test-interstitial-fail", "lm-test-interstitial"]})");
    const GameRun run =
        run_game("wait 1\ntap-on RateUs\nwait 2\n", {"--set", "BannerID=lm-test-banner-slow"});
    ASSERT_EQ(run.status, 0) << run.output;
    // The size is asserted before element 0 is read, and it also proves that one tap opens the
    // page once.
    ASSERT_EQ(run.of("url").size(), 1u);
    EXPECT_EQ(run.of("url")[0]["url"], "https://example.org/from-file");
    expect_in_order(lines_of(run), {"ad interstitial created lm-test-interstitial-fail",
                                    "ad banner created lm-test-banner-slow",
                                    "ad interstitial failed_to_load lm-test-interstitial-fail",
                                    "ad interstitial created lm-test-interstitial"});
}

// An empty list is refused, yet the run goes on and ends with 0. The same kind of mistake given
// through --set ends the run, as the next test expects.
TEST(TitleRun, ABadSettingsFileIsReportedAndTheDefaultsAreUsed) {
    ConfigDir config(R"({"InterstitialIds": []})");
    const GameRun run = run_game("wait 1\n", {});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("settings.json: InterstitialIds: needs at least one ad unit; using "
                              "the default settings"),
              std::string::npos)
        << run.output;
    EXPECT_GE(run.find("ad", "interstitial created"), 0);
}

// Covers an unknown name, a store page with a file: address, and an argument without an equals
// sign. The empty trace shows that the run stopped before its first event.
TEST(TitleRun, ABadSettingOnTheCommandLineStopsTheRun) {
    for (const char* a : {"Bogus=1", "StorePage=file:///etc/passwd", "novalue"}) {
        SCOPED_TRACE(a);
        const GameRun run = run_game("wait 1\n", {"--set", a});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(run.trace.empty());
    }
}

TEST(TitleSession, PrefsComeFromTheGivenFileAndHeadlessRunsOpenNothing) {
    namespace fs = std::filesystem;
    // The process id keeps the name apart from that of another test process using the same
    // temporary folder.
    const fs::path prefs = fs::temp_directory_path() / ("lm-prefs-" + std::to_string(::getpid()));
    std::ofstream(prefs) << R"({ "ConsentSet": 1 })";
    {
        app::Options o;
        o.headless = true;
        o.prefs_file = prefs.string();
        app::Session session(o, LM_ASSET_DIR);
        std::string error;
        ASSERT_TRUE(session.prepare(error)) << error;
        EXPECT_EQ(session.engine().platform().int_pref("ConsentSet"), 1);
        // The refusal is read from the newest log line, so nothing may log between this call and
        // the check.
        session.engine().open_url("javascript:alert(1)");
        ASSERT_FALSE(session.engine().log_lines().empty());
        EXPECT_NE(session.engine().log_lines().back().find("refused"), std::string::npos);
    }
    // Removed only after the first session has ended with its scope. The second session is given
    // the same path, so a missing file must still let prepare succeed.
    fs::remove(prefs);
    app::Options none;
    none.headless = true;
    none.prefs_file = prefs.string(); // gone: every preference is absent
    app::Session without(none, LM_ASSET_DIR);
    std::string error;
    ASSERT_TRUE(without.prepare(error));
    // An absent preference is nullopt and not 0, so callers can tell "never set" from a stored
    // zero.
    EXPECT_EQ(without.engine().platform().int_pref("ConsentSet"), std::nullopt);
}

TEST(TitleContent, TheKeptObjectsOfADirectStartAreTheTitlesOwn) {
    // scenes/kept.json stands in for the title when a run starts at a stage; it must not drift
    // from what the title really leaves behind.
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(LM_ASSET_DIR) + "/scenes/" + name);
        return json::parse(in);
    };
    const json title = read("title.json"), kept = read("kept.json");
    // Without this an empty list would pass, as the loop below would compare nothing.
    ASSERT_EQ(kept["objects"].size(), 2u);
    for (const json& k : kept["objects"]) {
        SCOPED_TRACE(k["name"].get<std::string>());
        // Stays null when the title has no object of that name, so the comparison fails instead of
        // being skipped.
        json same;
        for (const json& o : title["objects"])
            if (o["name"] == k["name"]) same = o;
        EXPECT_EQ(same, k);
    }
}

} // namespace
} // namespace lm::testing
