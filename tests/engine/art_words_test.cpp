// The art draws its words as letter shapes, never as <text>.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

// The walk covers every subfolder, and the search is over raw file text rather than parsed SVG. A
// textPath element or a commented-out text element therefore fails too.
TEST(Art, NoPictureHoldsText) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LM_ASSET_DIR) / "art")) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        std::ifstream in(entry.path());
        std::stringstream svg;
        svg << in.rdbuf();
        EXPECT_EQ(svg.str().find("<text"), std::string::npos)
            << entry.path().string()
            << " holds a <text>: drawing it needs a font, and finding one (fontconfig scanning "
               "the font folders) comes onto the window's start-up path, before the first "
               "frame; a phone has none of the fonts either. Turn its words into letter "
               "shapes: /usr/bin/python3 tools/text_to_shapes.py "
            << entry.path().string();
    }
    // An empty folder would pass the loop above without checking anything, so this floor makes
    // that a failure. Fifty pictures are still too few; 51 satisfy it.
    EXPECT_GT(pictures, 50) << "the art was not found";
}

} // namespace
} // namespace lm::testing
