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

#include "platform/sdl/affine.h"
#include "platform/sdl/art_box.h"
#include "platform/sdl/contact_sheet.h"
#include "platform/sdl/image.h"
#include "platform/sdl/particle_art.h"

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
    // See particle_art.h.
    virtual Image particle(ParticleShape shape, int size, float angle_cw_deg) const = 0;
    virtual bool write_png(const std::string& path, const Image& image,
                           std::string& error) const = 0;
    virtual std::optional<Image> read_png(const std::string& path) const = 0;
    // See contact_sheet.h.
    virtual Image compose_sheet(const std::string& title,
                                const std::vector<SheetRow>& rows) const = 0;
};

// Starts loading the library on a thread of its own (once; later calls do nothing).
void start_loading_art_library();

// The library, once it is loaded (waits for it, starting the load if nobody did); nullptr when
// it cannot be loaded, said once on stderr.
const ArtLibrary* art_library();

} // namespace lm::sdl
