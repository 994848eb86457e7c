#include "platform/sdl/png_file.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lm::sdl {
namespace {

TEST(PngFile, RoundTripKeepsPixelsIncludingSeeThroughOnes) {
    Image img(3, 2);
    img.argb = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FF8000u, 0x00000000u, 0xFF3B2A1Au};
    const std::filesystem::path path = lm::testing::temp_file("roundtrip.png");
    std::string error;
    ASSERT_TRUE(write_png(path.string(), img, error)) << error;
    const auto back = read_png(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 3);
    ASSERT_EQ(back->height, 2);
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u})
        EXPECT_EQ(back->argb[i], img.argb[i]) << i;
    const std::uint32_t half = back->argb[3]; // premultiplied on the way: off by rounding only
    EXPECT_EQ(alpha_of(half), 0x80);
    EXPECT_NEAR(red_of(half), 0xFF, 2);
    EXPECT_NEAR(green_of(half), 0x80, 2);
    EXPECT_EQ(blue_of(half), 0);
}

TEST(PngFile, FailuresAreReportedNotThrown) {
    std::string error;
    EXPECT_FALSE(write_png("/no/such/folder/x.png", Image(2, 2), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    const std::string empty = lm::testing::temp_file("never-written.png");
    EXPECT_FALSE(write_png(empty, Image{}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_FALSE(read_png("/no/such/file.png"));
}

} // namespace
} // namespace lm::sdl
