#pragma once
// Everything the window draws with librsvg and cairo lives in a library of its own,
// liblm_art.so (platform/sdl/art/), loaded on a thread of its own: as the window opens when no
// art is kept on disk from an earlier run (raster_store.h), else once the first frame is shown
// (window.cpp). Linked in, its thirty-odd libraries took longer to load than a bare SDL window
// takes to show; a scene whose art is kept shows its first frame before they are even needed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/art_box.h"
#include "engine/render/image.h"
#include "platform/sdl/affine.h"
#include "platform/sdl/contact_sheet.h"

namespace lm::sdl {

// One parsed SVG file. Drawn by one thread at a time.
class SvgDocument {
  public:
    virtual ~SvgDocument() = default;
    // The document's own size, in CSS pixels.
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Rows [y0, y1) of the box mapped into an out_w x out_h raster, premultiplied, into
    // `rows` (row y0 first, packed, cleared beforehand).
    virtual bool paint_rows(const ArtBox& box, int out_w, int out_h, const Affine& box_to_raster,
                            int y0, int y1, std::uint32_t* rows) const = 0;
};

class ArtLibrary {
  public:
    virtual ~ArtLibrary() = default;
    // The file's text parsed; nullptr, with the reason in `error`, when it is not an SVG.
    virtual std::unique_ptr<SvgDocument> parse_svg(std::string_view text,
                                                   std::string& error) const = 0;
    // Its build and the versions of librsvg and cairo, as one line of text, and the files
    // librsvg and cairo were loaded from: what kept pictures are named by (raster_store.h).
    virtual std::string identity() const = 0;
    virtual std::vector<std::string> files() const = 0;
    // See contact_sheet.h.
    virtual Image compose_sheet(const std::string& title,
                                const std::vector<SheetRow>& rows) const = 0;
};

// What the library and the game agree on: bumped whenever ArtLibrary changes. The library
// exports it as `lm_art_version`, beside its entry `lm_art_library`.
constexpr std::uint32_t kArtLibraryVersion = 3;

// Starts loading the library on a thread of its own (once; later calls do nothing).
void start_loading_art_library();

// The library, once it is loaded (waits for it, starting the load if nobody did); nullptr when
// it cannot be loaded, said once on stderr.
const ArtLibrary* art_library();

// Where the library would be loaded from, without loading it: beside the program, when a file
// is there. Empty when none is.
std::string art_library_path();

// What draws with the loaded library (waits for it): its identity, and the files it came
// from, the library's own first. Nothing when it cannot be loaded.
struct ArtDrawer {
    std::string identity;
    std::vector<std::string> files;
};
std::optional<ArtDrawer> art_drawer();

// Loads the library at `path`, once the file looks whole, with every symbol bound at once and
// its version checked; nullptr, with the reason in `why`, when it is not the library this
// game can use. Never ends the process for a damaged file.
const ArtLibrary* load_art_library(const std::string& path, std::string& why);

} // namespace lm::sdl
