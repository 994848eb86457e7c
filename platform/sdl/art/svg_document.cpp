// librsvg's side of SvgArt: parsing a document and drawing rows of it with cairo.
#include "platform/sdl/art/art_parts.h"

#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>
#include <memory>

namespace lm::sdl::art {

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

namespace {

class RsvgDocument final : public SvgDocument {
  public:
    RsvgDocument(RsvgHandle* handle, double w, double h) : handle_(handle), width_(w), height_(h) {}
    ~RsvgDocument() override { g_object_unref(handle_); }
    double width() const override { return width_; }
    double height() const override { return height_; }

    bool paint_rows(const ArtBox& box, int out_w, int out_h, const Affine& m, int y0, int y1,
                    std::uint32_t* rows) const override {
        if (box.width <= 0 || box.height <= 0 || out_w <= 0 || out_h <= 0 || y0 < 0 || y1 > out_h ||
            y0 >= y1 || !rows)
            return false;
        // cairo draws straight into the caller's rows: rows of ARGB32 are packed at any width.
        SurfacePtr surface{
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(rows),
                                                CAIRO_FORMAT_ARGB32, out_w, y1 - y0, out_w * 4),
            &cairo_surface_destroy};
        bool ok = false;
        {
            ContextPtr cr(cairo_create(surface.get()), &cairo_destroy);
            const cairo_matrix_t matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 - y0};
            cairo_set_matrix(cr.get(), &matrix);
            ok = box.tiled()
                     ? paint_tiled(cr.get(), handle_, width_, height_, box)
                     : paint_stretched(cr.get(), handle_, width_, height_, box.width, box.height);
            ok = ok && cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
        }
        cairo_surface_flush(surface.get());
        return ok;
    }

  private:
    RsvgHandle* handle_;
    double width_, height_;
};

} // namespace

std::unique_ptr<SvgDocument> parse_svg(std::string_view text, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                   text.size(), &gerror);
    if (!handle) {
        error = gerror ? gerror->message : "cannot read SVG";
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    double w = 0, h = 0;
    if (!intrinsic_size(handle, w, h)) {
        g_object_unref(handle);
        error = "SVG has neither a size nor a viewBox";
        return nullptr;
    }
    return std::make_unique<RsvgDocument>(handle, w, h);
}

} // namespace lm::sdl::art
