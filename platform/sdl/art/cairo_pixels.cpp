#include "platform/sdl/art/cairo_pixels.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lm::sdl {

namespace {

// Every (alpha, premultiplied channel) pair's straight channel, worked out once: dividing
// per pixel made rasterising the art a good part of the start-up.
struct Unpremultiplied {
    std::array<std::uint8_t, 256 * 256> by_alpha_channel{};
    Unpremultiplied() {
        for (std::uint32_t a = 1; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c)
                by_alpha_channel[a * 256 + c] =
                    static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    }
};

const std::uint8_t* unpremultiply_row(std::uint32_t alpha) {
    static const Unpremultiplied table;
    return table.by_alpha_channel.data() + alpha * 256;
}

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    const std::uint8_t* row = unpremultiply_row(a);
    return (a << 24) | (std::uint32_t{row[(p >> 16) & 0xFF]} << 16) |
           (std::uint32_t{row[(p >> 8) & 0xFF]} << 8) | row[p & 0xFF];
}

std::uint32_t premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    auto channel = [&](int shift) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        return ((c * a + 127) / 255) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

Image image_from_surface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image image(w, h);
    if (!data) return image;
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            image.at(x, y) = opaque ? (row[x] | 0xFF000000u) : unpremultiply(row[x]);
    }
    return image;
}

void unpremultiply_pixels(std::uint32_t* pixels, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = unpremultiply(row[x]);
    }
}

cairo_surface_t* surface_from_image(const Image& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x)
            row[x] = premultiply(image.at(x, y));
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace lm::sdl
