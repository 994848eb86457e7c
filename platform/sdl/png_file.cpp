#include "platform/sdl/png_file.h"

#include <png.h>

#include <bit>

#include "platform/sdl/file_size_limit.h"

namespace lm::sdl {

namespace {

// An Image's 0xAARRGGBB words as the bytes they lie in memory; straight alpha, as libpng's
// eight-bit formats are.
constexpr png_uint_32 kFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

} // namespace

bool write_png(const std::string& path, const Image& image, std::string& error) {
    if (image.empty() || image.argb.size() != static_cast<std::size_t>(image.width) *
                                                  static_cast<std::size_t>(image.height)) {
        error = "no pixels to write";
        return false;
    }
    let_writes_fail_past_file_size_limit();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = kFormat;
    png.flags = PNG_IMAGE_FLAG_FAST; // a screenshot is wanted now, not at its smallest
    if (png_image_write_to_file(&png, path.c_str(), 0, image.argb.data(), 0, nullptr) == 0) {
        error = path + ": " + (png.message[0] ? png.message : "cannot write PNG");
        png_image_free(&png);
        return false;
    }
    png_image_free(&png);
    return true;
}

std::optional<Image> read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    png.format = kFormat;
    // A picture far bigger than any screen is not one of ours.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        return std::nullopt;
    }
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (png_image_finish_read(&png, nullptr, image.argb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace lm::sdl
