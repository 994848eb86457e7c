// The screenshot key's file names: a run starts over at 1, so a name already in the folder
// (an earlier run's picture, or a link of that name) is passed over, never written through.
#include "app/screenshot_name.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotName, PassesOverEveryNameAlreadyTaken) {
    const fs::path dir = temp_file("screenshot-names");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "little-mason-1.png") << "an earlier run's picture";
    fs::create_directory(dir / "little-mason-2.png");
    fs::create_symlink(dir / "nowhere" / "shot.png", dir / "little-mason-3.png");
    std::ofstream(dir / "little-mason-5.png") << "another";

    int last = 0;
    EXPECT_EQ(app::next_screenshot_name(dir, last), dir / "little-mason-4.png");
    EXPECT_EQ(last, 4);
    EXPECT_EQ(app::next_screenshot_name(dir, last), dir / "little-mason-6.png");
    EXPECT_EQ(last, 6);
    // The names are only chosen: nothing is written, and the link still leads nowhere.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    std::ifstream earlier(dir / "little-mason-1.png");
    std::string text;
    std::getline(earlier, text);
    EXPECT_EQ(text, "an earlier run's picture");
    fs::remove_all(dir);
}

} // namespace
} // namespace lm::testing
