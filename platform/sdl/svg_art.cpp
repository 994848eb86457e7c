#include "platform/sdl/svg_art.h"

#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <librsvg/rsvg.h>
#include <utility>
#include <vector>

#include "engine/content/text_file.h"
#include "platform/sdl/cairo_pixels.h"

namespace lm::sdl {

std::string resolve_art_path(std::string_view asset_dir, std::string_view art) {
    const std::filesystem::path path(art);
    if (path.is_absolute() || asset_dir.empty()) return path.string();
    return (std::filesystem::path(asset_dir) / path).string();
}

struct SvgArt::Impl {
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0; // the document's own size, in CSS pixels

    ~Impl() {
        if (handle) g_object_unref(handle);
    }
};

namespace {

// Art without an absolute size (only a viewBox, or percentages) still gets its proportions.
bool intrinsic_size(RsvgHandle* handle, double& w, double& h) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
    gboolean has_w = false, has_h = false, has_box = false;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(handle, &has_w, &lw, &has_h, &lh, &has_box, &box);
    if (has_box && box.width > 0 && box.height > 0) {
        w = box.width;
        h = box.height;
        return true;
    }
    return false;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

SurfacePtr make_surface(int w, int h) {
    return {cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy};
}

// Draws the document stretched over (0, 0, w, h) of the surface, premultiplied.
// Draws the document stretched over (0, 0, w, h) of the current user space. (art_w, art_h) is
// the document's own size.
bool paint_stretched(cairo_t* cr, RsvgHandle* handle, double art_w, double art_h, double w,
                     double h) {
    cairo_save(cr);
    cairo_scale(cr, w / art_w, h / art_h);
    const RsvgRectangle viewport{0, 0, art_w, art_h};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_restore(cr);
    return ok;
}

// One tile at whole pixels, then a repeating pattern scaled to the exact tile size, so the
// count of tiles across the box stays right and each seam blends with the next tile.
bool paint_tiled(cairo_t* cr, RsvgHandle* handle, double art_w, double art_h, const ArtBox& box) {
    const int tw = std::max(1, static_cast<int>(std::lround(box.tile_w)));
    const int th = std::max(1, static_cast<int>(std::lround(box.tile_h)));
    SurfacePtr tile = make_surface(tw, th);
    {
        ContextPtr tile_cr(cairo_create(tile.get()), &cairo_destroy);
        if (!paint_stretched(tile_cr.get(), handle, art_w, art_h, tw, th)) return false;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile.get());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_matrix_t m; // box pixels to tile pixels, with a tile's bottom on the box's bottom
    cairo_matrix_init_scale(&m, tw / static_cast<double>(box.tile_w),
                            th / static_cast<double>(box.tile_h));
    cairo_matrix_translate(&m, 0, -(box.height - static_cast<double>(box.tile_h)));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    return true;
}

} // namespace

std::optional<SvgArt> SvgArt::load(const std::string& path, std::string& error) {
    // Read here rather than by librsvg: its file loading starts GIO, whose modules cost more
    // to load than all of a scene's art costs to parse.
    const std::optional<std::string> text = read_text_file(path);
    if (!text) {
        error = path + ": cannot read SVG";
        return std::nullopt;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text->data()),
                                                   text->size(), &gerror);

    if (!handle) {
        error = path + ": " + (gerror ? gerror->message : "cannot read SVG");
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->handle = handle;
    if (!intrinsic_size(handle, impl->width, impl->height)) {
        error = path + ": SVG has neither a size nor a viewBox";
        return std::nullopt;
    }
    return SvgArt(std::move(impl));
}

SvgArt::SvgArt(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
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
    image.argb = std::move(pixels);
    unpremultiply_pixels(image.argb.data(), out_w, out_h, out_w * 4);
    return image;
}

bool SvgArt::paint(const ArtBox& box, int out_w, int out_h, const Affine& m,
                   std::vector<std::uint32_t>& pixels) const {
    if (box.width <= 0 || box.height <= 0 || out_w <= 0 || out_h <= 0) return false;
    pixels.assign(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h), 0);
    const bool ok = paint_rows(box, out_w, out_h, m, 0, out_h, pixels.data());
    if (!ok) pixels.clear();
    return ok;
}

bool SvgArt::paint_rows(const ArtBox& box, int out_w, int out_h, const Affine& m, int y0, int y1,
                        std::uint32_t* rows) const {
    if (box.width <= 0 || box.height <= 0 || out_w <= 0 || out_h <= 0 || y0 < 0 || y1 > out_h ||
        y0 >= y1 || !rows)
        return false;
    // cairo draws straight into the caller's rows: rows of ARGB32 are packed at any width.
    SurfacePtr surface{cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(rows),
                                                           CAIRO_FORMAT_ARGB32, out_w, y1 - y0,
                                                           out_w * 4),
                       &cairo_surface_destroy};
    bool ok = false;
    {
        ContextPtr cr(cairo_create(surface.get()), &cairo_destroy);
        const cairo_matrix_t matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 - y0};
        cairo_set_matrix(cr.get(), &matrix);
        ok = box.tiled() ? paint_tiled(cr.get(), impl_->handle, impl_->width, impl_->height, box)
                         : paint_stretched(cr.get(), impl_->handle, impl_->width, impl_->height,
                                           box.width, box.height);
        ok = ok && cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_flush(surface.get());
    return ok;
}

} // namespace lm::sdl
