#include "platform/sdl/png_file.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/support/temp_file.h"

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

bool art_library_loaded() {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, std::size_t, void*) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, "liblm_art") ? 1 : 0;
               },
               nullptr) != 0;
}

// Writes and reads a PNG in a process of its own; exits 0 when both worked and the art
// library was never loaded for them.
[[noreturn]] void png_without_the_art_library(const std::string& path) {
    Image img(4, 3);
    img.argb.assign(12, 0xFF2040A0u);
    std::string error;
    const bool written = write_png(path, img, error);
    const auto back = read_png(path);
    std::exit(written && back && back->argb == img.argb && !art_library_loaded() ? 0 : 1);
}

// A window whose art library is missing or broken still saves its screenshots (--screenshot,
// F12).
TEST(PngFile, NeedsNoArtLibrary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = lm::testing::temp_file("no-art-library.png");
    EXPECT_EXIT(png_without_the_art_library(path), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove(path);
}

} // namespace
} // namespace lm::sdl
