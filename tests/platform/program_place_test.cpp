// Where a program finds its own pieces: from its own file only, never from the working
// directory or argv[0].
#include "platform/program_place.h"

#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

// The /proc answer wins as it stands, even with a start path beside it. Without it, an absolute
// start path is resolved to the real file, and a relative, bare, dangling or null one gives an
// empty path.
TEST(OwnProgram, TrustsProcThenOnlyAnAbsoluteStartPath) {
    const fs::path dir = temp_file("own-program");
    fs::remove_all(dir);
    fs::create_directories(dir / "games");
    const fs::path real = dir / "games" / "little-mason";
    {
        // Only the file's existence matters, so it stays empty; without it fs::canonical below
        // would throw.
        std::FILE* f = std::fopen(real.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    fs::create_symlink(real, dir / "link");
    // The temp folder may itself be reached through a link, so the expected path is resolved too.
    const fs::path canonical_real = fs::canonical(real);

    struct Case {
        const char* what;
        std::optional<fs::path> proc_exe;
        std::string started_from; // "-" for none
        fs::path expected;
    } cases[] = {
        {"/proc says", fs::path("/usr/games/little-mason"), "./elsewhere",
         "/usr/games/little-mason"},
        {"no /proc, absolute start", std::nullopt, real.string(), canonical_real},
        {"no /proc, started through a link", std::nullopt, (dir / "link").string(), canonical_real},
        {"no /proc, started from PATH's relative entry", std::nullopt, "./little-mason", {}},
        {"no /proc, bare name", std::nullopt, "little-mason", {}},
        {"no /proc, start path gone", std::nullopt, (dir / "gone").string(), {}},
        {"nothing known", std::nullopt, "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A std::string cannot hold a null pointer, so "-" in the table is turned into one here.
        const char* started = c.started_from == "-" ? nullptr : c.started_from.c_str();
        EXPECT_EQ(own_program_from(c.proc_exe, started), c.expected);
    }
    fs::remove_all(dir);
}

TEST(OwnProgram, IsThisTestsFile) {
    const fs::path self = own_program();
    ASSERT_TRUE(self.is_absolute()) << self;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // a longer file name still passes.
    EXPECT_EQ(self.filename().string().rfind("test_platform", 0), 0u) << self;
}

TEST(PlacesBeside, BesideTheProgramThenEachFolderFromIt) {
    using Places = std::vector<fs::path>;
    struct Case {
        fs::path program;
        std::string name;
        // Each folder is taken from the program's own folder and the result normalised: /usr/games
        // with ../lib/little-mason gives /usr/lib/little-mason. Paths compare element by element,
        // so a leftover ".." would fail the test.
        std::vector<std::string> folders;
        Places expected;
    } cases[] = {
        {"/usr/games/little-mason",
         "little-mason-window",
         {"../lib/little-mason"},
         {"/usr/games/little-mason-window", "/usr/lib/little-mason/little-mason-window"}},
        {"/usr/lib/little-mason/little-mason-window",
         "assets",
         {"../../share/games/little-mason"},
         {"/usr/lib/little-mason/assets", "/usr/share/games/little-mason/assets"}},
        // A layout with everything in one folder looks there once.
        {"/opt/lm/little-mason", "liblm_art.so", {"", "."}, {"/opt/lm/liblm_art.so"}},
        {"/opt/lm/little-mason", "liblm_art.so", {}, {"/opt/lm/liblm_art.so"}},
        // Where the program is cannot be known: nowhere, not the working directory.
        {"", "little-mason-window", {"../lib/little-mason"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.string() + " " + c.name);
        EXPECT_EQ(places_beside(c.program, c.name, c.folders), c.expected);
    }
}

} // namespace
} // namespace lm::testing
