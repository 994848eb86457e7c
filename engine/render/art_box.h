#pragma once
// The box a picture is drawn into, in pixels.

namespace lm {

// What to draw: the art stretched over a box of width x height pixels or, with a tile size, the
// art repeated every tile_w x tile_h pixels across the box from its bottom-left corner, so rows
// sitting on the ground stay whole.
struct ArtBox {
    int width = 0, height = 0;
    float tile_w = 0, tile_h = 0;
    bool outline = false; // only the line around the art's shape (see silhouette.h)
    bool tiled() const { return tile_w > 0 && tile_h > 0; }
};

} // namespace lm
