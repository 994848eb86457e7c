#pragma once
// The parts of liblm_art.so, each in its own file, put together by library.cpp.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/art_library.h"

namespace lm::sdl::art {

std::unique_ptr<SvgDocument> parse_svg(std::string_view text, std::string& error);
Image particle(ParticleShape shape, int size, float angle_cw_deg);
bool write_png(const std::string& path, const Image& image, std::string& error);
std::optional<Image> read_png(const std::string& path);
Image compose_sheet(const std::string& title, const std::vector<SheetRow>& rows);

} // namespace lm::sdl::art
