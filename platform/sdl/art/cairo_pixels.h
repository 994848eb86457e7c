#pragma once
// Moving pixels between cairo's premultiplied surfaces and our straight-alpha Image.
#include <cairo.h>
#include <cstdint>

#include "engine/render/image.h"

namespace lm::sdl {

// Copies an ARGB32 (premultiplied) or RGB24 surface out, undoing the premultiplication.
Image image_from_surface(cairo_surface_t* surface);

// A new ARGB32 surface holding `image`, premultiplied; the caller destroys it.
cairo_surface_t* surface_from_image(const Image& image);

} // namespace lm::sdl
