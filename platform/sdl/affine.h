#pragma once
// A 2D affine map laid out like cairo_matrix_t: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.

namespace lm::sdl {

struct Affine {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

    double map_x(double x, double y) const { return xx * x + xy * y + x0; }
    double map_y(double x, double y) const { return yx * x + yy * y + y0; }
};

} // namespace lm::sdl
