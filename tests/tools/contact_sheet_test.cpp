// tools/contact-sheet.sh: one row per scene that has a play script, no blank picture, and the
// same picture every time.
#include "platform/sdl/contact_sheet.h"
#include "platform/sdl/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(LM_ASSET_DIR).parent_path();

// The scenes the sheet must show: the title (through the chain's script) and every stage
// through its play script, in order.
std::vector<fs::path> scene_scripts() {
    std::vector<fs::path> out{kSource / "tests/chain/data/title_to_stage1.txt"};
    for (int stage = 1; stage <= 10; ++stage)
        out.push_back(kSource / ("tests/stage" + std::to_string(stage) + "/data/play.txt"));
    return out;
}

// Distinct colours in a cell's picture (a blank or one-colour picture has one or two).
std::size_t colours_in(const Image& sheet, int x0, int y0) {
    std::set<std::uint32_t> seen;
    for (int y = y0; y < y0 + sdl::kSheetCellH; y += 3)
        for (int x = x0; x < x0 + sdl::kSheetCellW; x += 3)
            seen.insert(sheet.at(x, y) & 0xF0F0F0u);
    return seen.size();
}

TEST(ContactSheet, OneRowPerSceneWithAScriptAndEveryMomentDrawn) {
    const std::string out = ::testing::TempDir() + "contact-sheet-test.png";
    std::remove(out.c_str());
    const std::string command = "LM_GAME='" + std::string(LM_GAME_EXE) + "' '" +
                                (kSource / "tools/contact-sheet.sh").string() + "' '" + out +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto sheet = sdl::read_png(out);
    ASSERT_TRUE(sheet) << "no picture at " << out;

    const std::vector<fs::path> scripts = scene_scripts();
    for (const fs::path& script : scripts)
        ASSERT_TRUE(fs::exists(script)) << script;
    const int rows = static_cast<int>(scripts.size());
    EXPECT_EQ(sheet->height, sdl::sheet_cell_y(rows)) << "one row per scene";
    EXPECT_EQ(sheet->width, sdl::sheet_cell_x(4)) << "four moments a row";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", moment " + std::to_string(c));
            EXPECT_GT(colours_in(*sheet, sdl::sheet_cell_x(c), sdl::sheet_cell_y(r)), 20u);
        }
    std::remove(out.c_str());
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A game run is the same every time: two sheets of the same game and scripts are the same
// file, byte for byte, whatever the threads that draw them did meanwhile.
TEST(ContactSheet, TheSameGameMakesTheSameSheetTwice) {
    std::string sheets[2];
    for (int i = 0; i < 2; ++i) {
        const std::string out =
            ::testing::TempDir() + "contact-sheet-twice-" + std::to_string(i) + ".png";
        const std::string command = "LM_GAME='" + std::string(LM_GAME_EXE) + "' '" +
                                    (kSource / "tools/contact-sheet.sh").string() + "' '" + out +
                                    "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        sheets[i] = bytes_of(out);
        std::remove(out.c_str());
    }
    ASSERT_FALSE(sheets[0].empty());
    EXPECT_TRUE(sheets[0] == sheets[1]) << "the two sheets differ";
}

} // namespace
} // namespace lm::testing
