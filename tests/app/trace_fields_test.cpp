// The trace carries the fields docs/headless.md documents, each event type and an object dump
// alike: what a script writer reads there is what a run writes, no field missing, none unnamed.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;
using Fields = std::set<std::string>;

const fs::path kSource = fs::path(LM_ASSET_DIR).parent_path();

// The Trace table of docs/headless.md: each type and the fields its row names in backticks
// (the values it names, such as `play`, left out).
std::map<std::string, Fields> documented() {
    const std::set<std::string> values = {"info", "warning", "error", "play", "stop", "dump"};
    std::map<std::string, Fields> out;
    std::istringstream doc(read_text((kSource / "docs" / "headless.md").string()));
    bool in_trace = false;
    const std::regex row(R"(^\| `([a-z]+)` \| (.*) \|$)"), word("`([a-z_]+)[^`]*`");
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("## ", 0) == 0) in_trace = line == "## Trace";
        std::smatch m;
        if (!in_trace || !std::regex_match(line, m, row)) continue;
        Fields& fields = out[m[1]];
        const std::string cell = m[2];
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), word);
             it != std::sregex_iterator(); ++it)
            if (!values.count((*it)[1])) fields.insert((*it)[1]);
    }
    return out;
}

// Fields that only some events of a type carry, as the table says.
const std::map<std::string, Fields> kSometimes = {
    {"object", {"size"}}, // a plain renderer or a tiled sprite
    {"ad", {"message"}},  // an event with a message
};

// Content without the kept objects: a stage that shows an advertisement finds no glue, and
// its step stops with a fault.
fs::path assets_without_kept_objects() {
    const fs::path dir = fs::path(::testing::TempDir()) / "assets-without-kept";
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(LM_ASSET_DIR))
        if (e.path().filename() != "scenes")
            fs::create_directory_symlink(fs::canonical(e.path()), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(LM_ASSET_DIR) / "scenes"))
        if (e.path().filename() != "kept.json")
            fs::create_symlink(fs::canonical(e.path()), dir / "scenes" / e.path().filename());
    return dir;
}

TEST(Trace, EveryEventAndDumpCarriesTheDocumentedFields) {
    const auto doc = documented();
    ASSERT_EQ(doc.size(), 9u) << "the table's types, as read";
    const std::string stage10 = read_text(kSource / "tests/stage10/data/play.txt");
    const std::string until_home = stage10.substr(0, stage10.find("# -- home"));
    ASSERT_NE(until_home.size(), stage10.size());
    const std::vector<GameRun> runs = {
        // The title: its music, ad glue (a banner that finds no fill) and exit dialog, a dump
        // of a missing name, a quit.
        run_game("wait 1\nback\nwait 1.6\ndump pop\ndump Nobody\ntap-on yes\nwait 0.1\n",
                 {"--scene", "0", "--set", "BannerID=lm-test-banner-fail"}),
        // Stage 5: bursts and sounds started and stopped, log lines, "next" asks for stage 6.
        run_game(read_text(kSource / "tests/stage5/data/play.txt") + "dump M3\n", {"--scene", "5"}),
        // Stage 10: the store page opened by "Rate".
        run_game(until_home + "tap-on Rate\nwait 0.3\n", {"--scene", "10"}),
        // Stage 6 without its kept glue: a fault; and a dump of its tiled layer.
        run_game("wait 0.2\ndump Layr2\n",
                 {"--scene", "6", "--assets", assets_without_kept_objects().string()}),
    };
    std::map<std::string, Fields> seen;
    for (const GameRun& run : runs) {
        ASSERT_EQ(run.status, 0) << run.output;
        for (const auto& e : run.trace) {
            const std::string type = e.value("type", "");
            SCOPED_TRACE(e.dump());
            ASSERT_TRUE(doc.count(type)) << "a type the table does not name";
            Fields keys;
            for (const auto& [k, v] : e.items())
                if (k != "frame" && k != "t" && k != "type") keys.insert(k);
            EXPECT_TRUE(e.contains("frame") && e.contains("t"));
            if (type == "object" && e.value("missing", false)) {
                EXPECT_EQ(keys, (Fields{"name", "missing"}));
            } else {
                const Fields& sometimes = kSometimes.count(type) ? kSometimes.at(type) : Fields{};
                for (const std::string& f : doc.at(type)) {
                    const bool always =
                        !sometimes.count(f) && !(type == "object" && f == "missing");
                    EXPECT_TRUE(!always || keys.count(f)) << "no `" << f << "`";
                }
                for (const std::string& k : keys)
                    EXPECT_TRUE(doc.at(type).count(k)) << "`" << k << "` is not documented";
            }
            seen[type].insert(keys.begin(), keys.end());
        }
    }
    // Every type, and every field the table names, was written at least once.
    for (const auto& [type, fields] : doc) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(seen.count(type)) << "no event of this type in the runs";
        for (const std::string& f : fields)
            EXPECT_TRUE(seen[type].count(f)) << "`" << f << "` never written";
    }
}

} // namespace
} // namespace lm::testing
