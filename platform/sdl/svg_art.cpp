/*
 * Draws SVG art into pixel rasters through the library that art_library() returns. load reads a
 * file and passes its text to parse, which keeps the parsed document behind Impl. Both rasterize
 * overloads go through paint, and paint goes through paint_rows, which hands the work to the
 * document. Pixels stay premultiplied on that path until rasterize converts them at the end.
 */
#include "platform/sdl/svg_art.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/content/text_file.h"
#include "platform/sdl/alpha.h"
#include "platform/sdl/art_library.h"

namespace lm::sdl {

std::string resolve_art_path(std::string_view asset_dir, std::string_view art) {
    const std::filesystem::path path(art);
    // With no asset folder a relative path is returned as it is, so it resolves against the
    // working directory.
    if (path.is_absolute() || asset_dir.empty()) return path.string();
    return (std::filesystem::path(asset_dir) / path).string();
}

struct SvgArt::Impl {
    std::unique_ptr<SvgDocument> document;
};

std::optional<SvgArt> SvgArt::load(const std::string& path, std::string& error) {
    // Read here rather than by librsvg: its file loading starts GIO, whose modules cost more
    // to load than all of a scene's art costs to parse.
    const std::optional<std::string> text = read_text_file(path);
    if (!text) {
        error = path + ": cannot read SVG";
        return std::nullopt;
    }
    return parse(*text, path, error);
}

std::optional<SvgArt> SvgArt::parse(std::string_view text, const std::string& path,
                                    std::string& error) {
    const ArtLibrary* library = art_library();
    if (!library) {
        error = path + ": no art library to draw it with";
        return std::nullopt;
    }
    std::string why;
    auto impl = std::make_unique<Impl>();
    impl->document = library->parse_svg(text, why);
    if (!impl->document) {
        error = path + ": " + why;
        return std::nullopt;
    }
    return SvgArt(std::move(impl));
}

SvgArt::SvgArt(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it. A
// moved-from SvgArt has a null impl_ and must not be drawn with.
SvgArt::SvgArt(SvgArt&&) noexcept = default;
SvgArt& SvgArt::operator=(SvgArt&&) noexcept = default;
SvgArt::~SvgArt() = default;

Image SvgArt::rasterize(const ArtBox& box) const {
    return rasterize(box, box.width, box.height, Affine{});
}

Image SvgArt::rasterize(const ArtBox& box, int out_w, int out_h, const Affine& m) const {
    std::vector<std::uint32_t> pixels;
    if (!paint(box, out_w, out_h, m, pixels)) return {};
    Image image(out_w, out_h);
    std::transform(pixels.begin(), pixels.end(), image.argb.begin(), unpremultiply);
    return image;
}

bool SvgArt::paint(const ArtBox& box, int out_w, int out_h, const Affine& m,
                   std::vector<std::uint32_t>& pixels) const {
    // Checked before the casts below, which would turn a negative size into a huge allocation.
    if (box.width <= 0 || box.height <= 0 || out_w <= 0 || out_h <= 0) return false;
    // paint_rows expects cleared rows, so whatever a reused buffer held is zeroed first.
    pixels.assign(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h), 0);
    const bool ok = paint_rows(box, out_w, out_h, m, 0, out_h, pixels.data());
    if (!ok) pixels.clear();
    return ok;
}

bool SvgArt::paint_rows(const ArtBox& box, int out_w, int out_h, const Affine& m, int y0, int y1,
                        std::uint32_t* rows) const {
    return impl_->document->paint_rows(box, out_w, out_h, m, y0, y1, rows);
}

} // namespace lm::sdl
