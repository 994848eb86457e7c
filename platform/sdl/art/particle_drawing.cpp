#include "platform/sdl/art/art_parts.h"

#include <cairo.h>
#include <cmath>
#include <numbers>

#include "platform/sdl/art/cairo_pixels.h"

namespace lm::sdl::art {

namespace {

// A glow that holds `alpha` out to `core` of the radius, then fades to nothing at `radius`.
void paint_glow(cairo_t* cr, double c, double radius, double alpha, double core) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(glow, core, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(glow, (1 + core) / 2, 1, 1, 1, alpha * 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// Five points with rounded corners and the art's dark outline: it reads as a star even when
// small, over a white wall or a pale sky as well as over grass.
void fill_star(cairo_t* cr, double c, double outer) {
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outer * 0.18);
    cairo_fill_preserve(cr);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.23, 0.16, 0.10, 1); // #3B2A1A, which a tint only darkens
    cairo_set_line_width(cr, outer * 0.12);
    cairo_stroke(cr);
}

} // namespace

Image particle(ParticleShape shape, int size, float angle_cw_deg) {
    if (size <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double c = size / 2.0;
    if (shape == ParticleShape::Star) {
        paint_glow(cr, c, c, 0.35, 0);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, angle_cw_deg * std::numbers::pi / 180); // y points down: clockwise
        cairo_translate(cr, -c, -c);
        fill_star(cr, c, c * 0.74);
    } else {
        paint_glow(cr, c, c, 1.0, 0.4);
    }
    cairo_destroy(cr);
    Image image = image_from_surface(surface);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace lm::sdl::art
