/*
 * Saves an Image as a PNG file and loads one back, with cairo doing the file work and a surface as
 * the step between.
 */
#include "platform/sdl/art/art_parts.h"

#include <cairo.h>

#include "platform/sdl/art/cairo_pixels.h"

namespace lm::sdl::art {

bool write_png(const std::string& path, const Image& image, std::string& error) {
    if (image.empty()) {
        error = "no pixels to write";
        return false;
    }
    cairo_surface_t* surface = surface_from_image(image);
    cairo_status_t status = cairo_surface_status(surface);
    // Skipped when the surface could not be made, so the message below tells of that first
    // failure.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::optional<Image> read_png(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    std::optional<Image> image;
    // A failed load still returns a surface, in an error state, so it is destroyed either way and
    // the result stays empty.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) image = image_from_surface(surface);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace lm::sdl::art
