#pragma once
// PNG files through libpng: screenshots out, and pictures back in for checks and tools. Needs
// no art library, so a window that cannot draw its art still saves what it shows.
#include <optional>
#include <string>

#include "engine/render/image.h"

namespace lm::sdl {

bool write_png(const std::string& path, const Image& image, std::string& error);

std::optional<Image> read_png(const std::string& path);

} // namespace lm::sdl
