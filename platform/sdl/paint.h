#pragma once
// The window's drawing, done by us on the CPU: pictures kept premultiplied with their
// transparent and opaque runs found once, painted into a frame of opaque pixels.
//
// Every pixel painted depends only on its own place, never on the clip box it was painted
// through, so a frame painted in pieces equals the frame painted whole.
#include <cstdint>
#include <memory>
#include <vector>

#include <algorithm>
#include <cmath>

#include "engine/render/render_list.h"
#include "engine/render/repaint.h"
#include "platform/sdl/raster.h"

namespace lm::sdl {

// Where painting goes: opaque 0x..RRGGBB pixels (the top byte is written as 0xFF and never
// read), `pitch` pixels from one row to the next.
struct Frame {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    std::uint32_t* row(int y) const {
        return pixels + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(pitch);
    }
    PixelBox bounds() const { return {0, 0, width, height}; }
};

// Colour and alpha a picture is multiplied by, as 0-255 straight values.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    friend bool operator==(const Tint&, const Tint&) = default;
};

// A colour's channel, 0 to 1, as a byte: rounded to the nearest.
inline std::uint8_t channel_byte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}
inline Tint tint_of(const Rgba& c) {
    return {channel_byte(c.r), channel_byte(c.g), channel_byte(c.b), channel_byte(c.a)};
}
// The colour as an opaque pixel of the frame.
inline std::uint32_t opaque_pixel(const Rgba& c) {
    return 0xFF000000u | (std::uint32_t{channel_byte(c.r)} << 16) |
           (std::uint32_t{channel_byte(c.g)} << 8) | channel_byte(c.b);
}

// Fills the box (within the frame) with one opaque colour.
void fill(const Frame& frame, const PixelBox& box, std::uint32_t rgb);

// Copies the box from `from` (a frame of the same size) without blending.
void copy_box(const Frame& frame, const Frame& from, const PixelBox& box);

// The raster, unscaled, with its top-left corner at (x, y), blended over the frame inside
// `clip`.
void paint_at(const Frame& frame, const PixelBox& clip, const Raster& raster, int x, int y,
              const Tint& tint);

// A part of a raster stretched over a box, mirrored inside it, then turned about a point; as
// SDL_RenderCopyEx places a texture.
struct Mapping {
    int src_x = 0, src_y = 0, src_w = 0, src_h = 0; // the raster's part; w or h 0: all of it
    float x = 0, y = 0, w = 0, h = 0;               // the box, in frame pixels
    float angle_cw_deg = 0;
    float centre_x = 0, centre_y = 0; // the turning point, from the box's top-left corner
    bool flip_x = false, flip_y = false;
    bool smooth = true; // bilinear; else the nearest pixel
    friend bool operator==(const Mapping&, const Mapping&) = default;
};

// Pixels the mapped raster may touch.
PixelBox mapped_bounds(const Mapping& m);

// The mapping of the raster, blended over the frame inside `clip`. A frame pixel is painted
// when its centre falls inside the turned box.
void paint_mapped(const Frame& frame, const PixelBox& clip, const Raster& raster, const Mapping& m,
                  const Tint& tint);

} // namespace lm::sdl
