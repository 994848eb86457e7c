/*
 * Rasterizes small SVG files and checks single pixels for size, colour, alpha, tiling and turning.
 * The main picture has four coloured quarters, red and green above blue and yellow, so one sample
 * in each shows a stretch, flip or turn that went wrong. Samples lie well inside a quarter, away
 * from blended edges.
 */
#include "platform/sdl/svg_art.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/turn_box.h"

namespace lm::sdl {
namespace {

const std::string kData = LM_TEST_DATA_DIR;

SvgArt load(const std::string& name) {
    std::string error;
    auto art = SvgArt::load(kData + "/" + name, error);
    EXPECT_TRUE(art) << error;
    return std::move(*art);
}

// Drops the alpha byte, so that only the colour is compared.
std::uint32_t rgb(std::uint32_t p) { return p & 0xFFFFFF; }

TEST(ResolveArtPath, RelativeToTheAssetFolderUnlessAbsolute) {
    EXPECT_EQ(resolve_art_path("/game/assets", "art/brick.svg"), "/game/assets/art/brick.svg");
    EXPECT_EQ(resolve_art_path("/game/assets/", "art/brick.svg"), "/game/assets/art/brick.svg");
    EXPECT_EQ(resolve_art_path("/game/assets", "/tmp/brick.svg"), "/tmp/brick.svg");
    EXPECT_EQ(resolve_art_path("", "art/brick.svg"), "art/brick.svg");
}

// The message must contain the file's name, whether the file is absent or cannot be parsed.
TEST(SvgArt, MissingAndBrokenFilesSayWhich) {
    for (const std::string name : {"no-such.svg", "broken.svg"}) {
        std::string error;
        EXPECT_FALSE(SvgArt::load(kData + "/" + name, error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(SvgArt, StretchesToAnySize) {
    const SvgArt art = load("quadrants.svg");
    // Each quarter becomes 20 by 5 pixels, so (35, 8) lies in the bottom right one.
    const Image img = art.rasterize(ArtBox{40, 10});
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 10);
    EXPECT_EQ(img.at(5, 2), 0xFFFF0000u);
    EXPECT_EQ(img.at(35, 2), 0xFF00FF00u);
    EXPECT_EQ(img.at(5, 8), 0xFF0000FFu);
    EXPECT_EQ(img.at(35, 8), 0xFFFFFF00u);
}

TEST(SvgArt, ViewBoxOnlyArtStillFillsItsBox) {
    const Image img = load("white.svg").rasterize(ArtBox{8, 8});
    EXPECT_EQ(img.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(img.at(7, 7), 0xFFFFFFFFu);
}

TEST(SvgArt, SeeThroughArtKeepsItsColourWithStraightAlpha) {
    const std::filesystem::path path = lm::testing::temp_file("half-red.svg");
    std::ofstream(path)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
        << R"(<rect width="4" height="4" fill="#FF0000" fill-opacity="0.5"/></svg>)";
    std::string error;
    auto art = SvgArt::load(path.string(), error);
    ASSERT_TRUE(art) << error;
    const std::uint32_t p = art->rasterize(ArtBox{4, 4}).at(1, 1);
    std::filesystem::remove(path);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(alpha_of(p), 128, 1);
    EXPECT_EQ(rgb(p), 0xFF0000u); // not darkened by premultiplication
}

TEST(SvgArt, TilesCountFromTheBottomLeft) {
    // A 30x15 box of 10x10 tiles: three across, one and a half up.
    const Image img = load("quadrants.svg").rasterize(ArtBox{30, 15, 10, 10});
    // The whole tiles fill rows 5 to 14 and the cut ones rows 0 to 4. Row 2 is thus the eighth row
    // of a tile that starts five rows above the image, in its blue half.
    for (int x0 : {0, 10, 20}) {
        EXPECT_EQ(rgb(img.at(x0 + 2, 7)), 0xFF0000u) << x0; // whole tile's top-left
        EXPECT_EQ(rgb(img.at(x0 + 7, 12)), 0xFFFF00u) << x0;
        EXPECT_EQ(rgb(img.at(x0 + 2, 2)), 0x0000FFu) << x0; // cut tile: only its bottom half
    }
}

TEST(SvgArt, TurnedRasterPutsTheArtWhereTurnBoxSays) {
    // Turning moves a point (x, y) of the box to (20 - y, x) in a raster 20 wide and 40 high. The
    // red point (5, 5) lands on (15, 5) and the blue one (5, 15) on (5, 5).
    const TurnedBox t = turn_box(40, 20, 90, false, false); // clockwise on screen
    const Image img = load("quadrants.svg").rasterize(ArtBox{40, 20}, t.w, t.h, t.box_to_raster);
    ASSERT_EQ(img.width, 20);
    ASSERT_EQ(img.height, 40);
    EXPECT_EQ(rgb(img.at(15, 5)), 0xFF0000u);  // the art's top-left is now top-right
    EXPECT_EQ(rgb(img.at(5, 5)), 0x0000FFu);   // its bottom-left is now top-left
    EXPECT_EQ(rgb(img.at(15, 35)), 0x00FF00u); // its top-right is now bottom-right
}

} // namespace
} // namespace lm::sdl
