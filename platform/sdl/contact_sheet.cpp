/*
 * Passes the sheet to the art library; with no rows it returns before waiting for that load.
 */
#include "platform/sdl/contact_sheet.h"

#include "platform/sdl/art_library.h"

namespace lm::sdl {

Image compose_sheet(const std::string& title, const std::vector<SheetRow>& rows) {
    if (rows.empty()) return {};
    const ArtLibrary* library = art_library();
    return library ? library->compose_sheet(title, rows) : Image{};
}

} // namespace lm::sdl
