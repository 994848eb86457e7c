/*
 * Passes PNG writing and reading on to the art library, and turns its absence into an ordinary
 * failure.
 */
#include "platform/sdl/png_file.h"

#include "platform/sdl/art_library.h"

namespace lm::sdl {

bool write_png(const std::string& path, const Image& image, std::string& error) {
    // Checked before the library is asked for, so an empty picture gives this message either way.
    if (image.empty()) {
        error = "no pixels to write";
        return false;
    }
    const ArtLibrary* library = art_library();
    if (!library) {
        error = path + ": no art library to write PNG files with";
        return false;
    }
    return library->write_png(path, image, error);
}

std::optional<Image> read_png(const std::string& path) {
    const ArtLibrary* library = art_library();
    return library ? library->read_png(path) : std::nullopt;
}

} // namespace lm::sdl
