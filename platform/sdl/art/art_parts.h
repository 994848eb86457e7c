#pragma once
// The parts of liblm_art.so, each in its own file, put together by library.cpp.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/art_library.h"

namespace lm::sdl::art {

std::unique_ptr<SvgDocument> parse_svg(std::string_view text, std::string& error);
// See ArtLibrary::identity() and files().
std::string identity();
std::vector<std::string> files();
Image compose_sheet(const std::string& title, const std::vector<SheetRow>& rows);

} // namespace lm::sdl::art
