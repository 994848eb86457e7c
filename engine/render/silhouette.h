#pragma once
// A picture reduced to the line around its shape: the "place goes here" marker of a part.
#include "engine/render/image.h"

namespace lm {

// White where the picture's shape meets its transparent surroundings (a band `line` pixels
// wide, inside the shape), a faint white wash over the rest of the shape, transparent outside.
// The colour the sprite is drawn with tints and fades it like any other art.
Image silhouette_edge(const Image& picture, int line);

// The line width that reads at a raster of this size: about a fortieth of its short side.
int silhouette_line(int width, int height);

} // namespace lm
