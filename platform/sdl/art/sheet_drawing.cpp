/*
 * Draws a titled sheet of labelled rows, each a line of pictures with frames and captions, and
 * returns it as one Image. The sheet is sized from the longest row and the row count, then painted
 * from the top down on a single cairo surface. Positions come from sheet_cell_x and sheet_cell_y,
 * for the sheet's own size as well as for the cells.
 */
#include "platform/sdl/art/art_parts.h"

#include <algorithm>
#include <cairo.h>
#include <memory>

#include "platform/sdl/art/cairo_pixels.h"

namespace lm::sdl::art {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Draws in the context's current colour, with y as the baseline and not the top of the letters.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Stretches the image to fill the cell, whatever its proportions; the save and restore keep the
// scaling and the source from later drawing.
void picture(cairo_t* cr, const Image& image, double x, double y) {
    if (image.empty()) return;
    SurfacePtr s(surface_from_image(image), &cairo_surface_destroy);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, static_cast<double>(kSheetCellW) / image.width,
                static_cast<double>(kSheetCellH) / image.height);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

Image compose_sheet(const std::string& title, const std::vector<SheetRow>& rows) {
    if (rows.empty()) return {};
    std::size_t columns = 1;
    for (const SheetRow& r : rows)
        columns = std::max(columns, r.cells.size());
    // The position one past the last column serves as the sheet's width, and likewise below for
    // its height.
    const int w = sheet_cell_x(static_cast<int>(columns));
    const int h = sheet_cell_y(static_cast<int>(rows.size()));
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h),
                       &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 0.96, 0.94, 0.90);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.23, 0.16, 0.10); // the art's outline brown
    text(cr, title, kSheetGap, kSheetTitleH - 16, 24, true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int y = sheet_cell_y(static_cast<int>(r));
        cairo_set_source_rgb(cr, 0.23, 0.16, 0.10);
        text(cr, rows[r].label, kSheetGap, y + kSheetCellH / 2.0 + 8, 22, true);
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const SheetCell& cell = rows[r].cells[c];
            const int x = sheet_cell_x(static_cast<int>(c));
            picture(cr, cell.picture, x, y);
            cairo_set_source_rgb(cr, 0.23, 0.16, 0.10);
            cairo_set_line_width(cr, 2);
            // The 2-wide line is centred 1 outside the cell, so it covers x - 2 to x and hides
            // none of the picture.
            cairo_rectangle(cr, x - 1, y - 1, kSheetCellW + 2, kSheetCellH + 2);
            cairo_stroke(cr);
            text(cr, cell.caption, x + 4, y + kSheetCellH + 18, 15, false);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return image_from_surface(surface.get());
}

} // namespace lm::sdl::art
