/*
 * Copies pixels between cairo image surfaces and Image, changing between premultiplied and
 * straight alpha on the way. Both directions step from row to row by cairo's stride, which is in
 * bytes and may be more than width * 4.
 */
#include "platform/sdl/art/cairo_pixels.h"

#include <cstdint>

#include "platform/sdl/alpha.h"

namespace lm::sdl {

Image image_from_surface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // RGB24 leaves the top byte of a pixel undefined, so alpha is set to 255 instead of being
    // read.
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

cairo_surface_t* surface_from_image(const Image& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // The failed surface goes back as it is, for the caller to check its status and destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x)
            row[x] = premultiply(image.at(x, y));
    }
    // Cairo must be told that its memory was written to directly.
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace lm::sdl
