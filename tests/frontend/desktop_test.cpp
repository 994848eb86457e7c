// What the game takes from the desktop: its settings, the stored preferences, and opening the
// store page.
#include "engine/content/text_file.h"
#include "frontend/prefs.h"
#include "frontend/settings.h"
#include "frontend/url_open.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace lm::testing {
namespace {

using game::GameSettings;
using game::SettingsProblem;

// Both entry points run over one table, so the plain check and the opener must agree on each
// address. The launcher is a lambda that only records its arguments, so no browser starts.
TEST(UrlOpen, OnlyWebAndStoreAddressesAreOpened) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/little-mason", true},
        {"http://example.org/", true},
        {"market://details?id=org.example.mason", true},
        {"HTTPS://example.org/", true},
        {"https://example.org/a;b$(reboot)&c|d", true}, // one argument, no shell to read it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"https:example.org", false},
        {"https://", false},
        {"", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"xhttps://example.org/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(game::may_open_url(c.url), c.opened);
        // Fresh for each row, so the count below covers this address alone.
        std::vector<std::vector<std::string>> spawned;
        std::string why;
        const bool ok = game::open_url_on_desktop(
            c.url,
            [&](const std::vector<std::string>& argv) {
                spawned.push_back(argv);
                // The launcher reports success, so a false result can only come from the check on
                // the address.
                return true;
            },
            why);
        EXPECT_EQ(ok, c.opened);
        if (c.opened) {
            ASSERT_EQ(spawned.size(), 1u);
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            // A refused address must not reach the launcher at all. The reason says "refused",
            // which tells this apart from an opener that fails to start, as in the next test.
            EXPECT_TRUE(spawned.empty());
            EXPECT_NE(why.find("refused"), std::string::npos) << why;
        }
    }
}

TEST(UrlOpen, AnOpenerThatCannotStartIsReported) {
    std::string why;
    // This address passes the check, so the false can only come from the launcher.
    EXPECT_FALSE(game::open_url_on_desktop(
        "https://example.org/", [](const std::vector<std::string>&) { return false; }, why));
    EXPECT_NE(why.find("xdg-open"), std::string::npos);
    // The real launcher, given a program that cannot be found, has to return false itself:
    // open_url_on_desktop learns of a failed start only through that result.
    EXPECT_FALSE(game::spawn_detached({"no-such-program-little-mason"}));
}

TEST(Settings, AFileGivesEachKeyAndAProblemNamesTheKeyAndWhy) {
    SettingsProblem p;
    auto s = game::parse_settings(R"({"BannerID": "b", "RewardedVideoId": "r",
        "PackageName": "org.example.mason", "InterstitialIds": ["i1", "i2"],
        "StorePage": "https://example.org/store"})",
                                  p);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->banner_id, "b");
    EXPECT_EQ(s->rewarded_video_id, "r");
    EXPECT_EQ(s->package_name, "org.example.mason");
    EXPECT_EQ(s->interstitial_ids, (std::vector<std::string>{"i1", "i2"}));
    EXPECT_EQ(s->store_page_or_default(), "https://example.org/store");
    // No key is required: an empty object gives the same settings as a default-constructed
    // GameSettings.
    EXPECT_EQ(game::parse_settings("{}", p), GameSettings{});

    // The first two rows have an empty key because the fault lies in the whole document, not in
    // one setting. A misspelt name such as BanerID is an error, not something passed over.
    const struct {
        const char* text;
        const char* key;
        const char* reason;
    } bad[] = {
        {"{ nope", "", "not valid JSON"},
        {"[1, 2]", "", "expected a JSON object"},
        {R"({"BanerID": "x"})", "BanerID", "unknown setting"},
        {R"({"BannerID": 5})", "BannerID", "expected a string"},
        {R"({"BannerID": ""})", "BannerID", "must not be empty"},
        {R"({"InterstitialIds": "one"})", "InterstitialIds", "expected a list of strings"},
        {R"({"InterstitialIds": ["a", 2]})", "InterstitialIds", "expected a list of strings"},
        {R"({"InterstitialIds": []})", "InterstitialIds", "needs at least one ad unit"},
        {R"({"StorePage": "file:///etc/passwd"})", "StorePage",
         "must be an https, http or market address"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        // New for each row, so a key or reason left by the row before cannot match by chance.
        SettingsProblem problem;
        EXPECT_FALSE(game::parse_settings(c.text, problem));
        EXPECT_EQ(problem.key, c.key);
        EXPECT_EQ(problem.reason, c.reason);
    }
}

// The two sources are treated differently: a bad file only adds a warning and the load goes on,
// while a bad assignment makes the load fail.
TEST(Settings, CommandLineAssignmentsOverrideTheFileAndABadFileLeavesTheDefaults) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side from sharing the file.
    const fs::path file = fs::temp_directory_path() / ("lm-settings-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // load_settings reads it. BannerID is valid here; the wrong type of InterstitialIds alone
    // spoils the file.
    std::ofstream(file) << R"({"BannerID": "from-file", "InterstitialIds": 3})";
    std::vector<std::string> warnings;
    std::string error;
    // The assignments still apply when the file is refused. A list is written with commas, so
    // a,b,c becomes three ad units.
    auto s = game::load_settings(file.string(), {"PackageName=org.x", "InterstitialIds=a,b,c"},
                                 warnings, error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("InterstitialIds: expected a list of strings"), std::string::npos);
    EXPECT_NE(warnings[0].find("using the default settings"), std::string::npos);
    EXPECT_FALSE(s->banner_id) << "nothing of a bad file is used";
    EXPECT_EQ(s->package_name, "org.x");
    EXPECT_EQ(s->interstitial_ids, (std::vector<std::string>{"a", "b", "c"}));

    // Opening the file again truncates it, so only this text is left to read.
    std::ofstream(file) << R"({"BannerID": "from-file"})";
    warnings.clear();
    s = game::load_settings(file.string(), {"BannerID=from-command-line"}, warnings, error);
    ASSERT_TRUE(s);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(s->banner_id, "from-command-line");

    // In order: an unknown key, an empty list entry, a scheme that is not accepted, no key before
    // the equals sign, and no equals sign at all. The error must quote the assignment so the user
    // can find it.
    for (const char* a :
         {"Bogus=1", "InterstitialIds=a,,b", "StorePage=ftp://x", "=x", "BannerID"}) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(game::load_settings("", {a}, warnings, error));
        EXPECT_NE(error.find(a), std::string::npos) << error;
    }
    s = game::load_settings((file.string() + ".missing"), {}, warnings, error);
    ASSERT_TRUE(s) << "no file: the defaults";
    EXPECT_EQ(*s, GameSettings{});
    fs::remove(file);
}

TEST(Settings, PathsFollowTheUsersDirectories) {
    // Made-up folders, only named: nothing is written there. Each test has its own folders
    // (the test main), so what it changes here ends with it.
    setenv("XDG_CONFIG_HOME", "/users-config", 1);
    setenv("XDG_DATA_HOME", "/users-data", 1);
    EXPECT_EQ(game::settings_file_path(), "/users-config/little-mason/settings.json");
    EXPECT_EQ(game::prefs_file_path(), "/users-data/little-mason/prefs.json");
    // With both variables gone, the paths fall back to .config and .local/share under HOME.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the setenv below, which may overwrite or free the text getenv pointed to.
    // Afterwards the pointer serves only to tell whether HOME was set.
    const std::string keep_home = home ? home : "";
    setenv("HOME", "/users-home", 1);
    EXPECT_EQ(game::settings_file_path(), "/users-home/.config/little-mason/settings.json");
    EXPECT_EQ(game::prefs_file_path(), "/users-home/.local/share/little-mason/prefs.json");
    if (home)
        setenv("HOME", keep_home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(StoredPrefs, WholeNumbersAreReadAndAnythingElseCountsForNothing) {
    std::string problem;
    auto prefs = game::StoredPrefs::parse(R"({"ConsentSet": 1, "Other": -3})", problem);
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(prefs.get("ConsentSet"), 1);
    EXPECT_EQ(prefs.get("Other"), -3);
    // An absent preference is nullopt, so callers can tell it from a stored 0.
    EXPECT_EQ(prefs.get("Missing"), std::nullopt);
    // A number in quotes, a fraction, text that is not JSON, an array, and a whole number past the
    // 32-bit limit of 2147483647.
    for (const char* bad : {R"({"ConsentSet": "1"})", R"({"ConsentSet": 1.5})", "nope", "[1]",
                            R"({"ConsentSet": 99999999999})"}) {
        SCOPED_TRACE(bad);
        // Cleared so that a message from the row before cannot satisfy the check below.
        problem.clear();
        EXPECT_TRUE(game::StoredPrefs::parse(bad, problem).empty());
        EXPECT_FALSE(problem.empty());
    }
    problem.clear();
    EXPECT_TRUE(game::StoredPrefs::read_file("/nonexistent/prefs.json", problem).empty());
    EXPECT_TRUE(problem.empty()) << "no file is no problem: every preference is absent";
}

// A settings or preferences path may name a pipe, a device, a folder or a huge file: none is
// read (a pipe would block for ever, /dev/zero would fill memory), and each is named.
TEST(StoredPrefs, OnlySmallRegularFilesAreRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lm-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "pipe", big = dir / "big.json";
    // Must succeed: without the pipe, its row would test a missing file, which counts as no
    // problem.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One byte past the limit. Spaces alone are not valid JSON either, so the exact message below
    // shows that the size is what gets reported.
    std::ofstream(big) << std::string(kMaxTextFileBytes + 1, ' ');
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {fifo.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.string(), "not a regular file"},
        {big.string(), "larger than 16 MiB"},
    };
    // Each path goes through both readers. Preferences give the bare reason; settings put it
    // inside a longer warning, hence the search there instead of an exact match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string problem;
        EXPECT_TRUE(game::StoredPrefs::read_file(c.path, problem).empty());
        EXPECT_EQ(problem, c.says);
        std::vector<std::string> warnings;
        std::string error;
        const auto s = game::load_settings(c.path, {}, warnings, error);
        ASSERT_TRUE(s) << "the defaults";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace lm::testing
