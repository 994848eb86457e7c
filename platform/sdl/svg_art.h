#pragma once
// One SVG file, parsed once and rasterised with librsvg at whatever size the screen needs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/art_box.h"
#include "engine/render/image.h"
#include "platform/sdl/affine.h"

namespace lm::sdl {

// Art paths in a RenderList are relative to the asset folder unless absolute.
std::string resolve_art_path(std::string_view asset_dir, std::string_view art);

class SvgArt {
  public:
    // Reads and parses the file; on failure returns nullopt and says why in `error`.
    static std::optional<SvgArt> load(const std::string& path, std::string& error);
    // The same from the file's text, read already; `path` names it in `error`.
    static std::optional<SvgArt> parse(std::string_view text, const std::string& path,
                                       std::string& error);

    SvgArt(SvgArt&&) noexcept;
    SvgArt& operator=(SvgArt&&) noexcept;
    ~SvgArt();

    // The box at its own size. Empty if librsvg fails.
    Image rasterize(const ArtBox& box) const;

    // The box mapped into an out_w x out_h raster, e.g. mirrored and turned; what falls outside
    // is cut off. Empty if librsvg fails.
    Image rasterize(const ArtBox& box, int out_w, int out_h, const Affine& box_to_raster) const;

    // The same, premultiplied, into `pixels` (out_w * out_h of them, rows packed), as the
    // window paints them. False, and no pixels, if librsvg fails.
    bool paint(const ArtBox& box, int out_w, int out_h, const Affine& box_to_raster,
               std::vector<std::uint32_t>& pixels) const;

    // Only rows [y0, y1) of that raster, into `rows` (its row y0 first, cleared beforehand):
    // the bands of one big picture can be drawn on several threads, each with its own SvgArt.
    bool paint_rows(const ArtBox& box, int out_w, int out_h, const Affine& box_to_raster, int y0,
                    int y1, std::uint32_t* rows) const;

  private:
    struct Impl;
    explicit SvgArt(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace lm::sdl
