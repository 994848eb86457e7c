// tools/play.sh answers questions about the game at once when the game is built.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

// Collects the command's standard output; its exit status is dropped. If the pipe can't be opened
// the result is empty, just as for a silent command.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 256> buf{};
        // A line longer than 255 characters arrives in several pieces, which the appends join
        // again.
        while (std::fgets(buf.data(), buf.size(), p))
            out += buf.data();
        ::pclose(p);
    }
    return out;
}

TEST(PlayScript, HelpAndVersionNeedNoSetUpOnceTheGameIsBuilt) {
    const fs::path source = fs::path(LM_ASSET_DIR).parent_path();
    const fs::path build = fs::path(LM_GAME_EXE).parent_path().parent_path(); // build/app/..
    for (const char* question : {"--version", "--help"}) {
        SCOPED_TRACE(question);
        // Error output is merged in, so a "setup:" message is caught on either stream.
        const std::string out =
            output_of("LM_BUILD_DIR='" + build.string() + "' '" +
                      (source / "tools/play.sh").string() + "' " + question + " 2>&1");
        // Empty output fails here, so the check for no "setup:" can't pass unnoticed on silence.
        EXPECT_NE(out.find("little-mason"), std::string::npos) << out;
        EXPECT_EQ(out.find("setup:"), std::string::npos) << "nothing was set up or built";
    }
}

} // namespace
} // namespace lm::testing
