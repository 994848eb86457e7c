#pragma once
// The window's drawing, done by us on the CPU: pictures kept premultiplied with their
// transparent and opaque runs found once, painted into a frame of opaque pixels.
//
// Every pixel painted depends only on its own place, never on the clip box it was painted
// through, so a frame painted in pieces equals the frame painted whole.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/image.h"
#include "platform/sdl/repaint.h"

namespace lm::sdl {

// Where a raster's pixels live: our own memory, or a file mapped read-only (see raster_store.h).
struct PixelFree {
    void* mapped = nullptr; // the mapping's start, when the pixels lie in one
    std::size_t mapped_bytes = 0;
    void operator()(const std::uint32_t* p) const;
};
using PixelPtr = std::unique_ptr<const std::uint32_t[], PixelFree>;

// A picture ready to paint: premultiplied 0xAARRGGBB. Each row is kept as runs of columns that
// are fully opaque (copied as they are) or partly see-through (blended); the fully transparent
// columns between them are never touched.
class Raster {
  public:
    struct Run {
        std::int32_t start = 0, length = 0;
        bool opaque = false;
        std::uint8_t unused[3] = {}; // kept 0, so a run is written to disk as it is
    };

    Raster() = default;
    // Takes premultiplied pixels, rows packed (width * height of them).
    Raster(int width, int height, std::unique_ptr<std::uint32_t[]> premultiplied);
    Raster(int width, int height, const std::vector<std::uint32_t>& premultiplied);
    // Pixels with their runs found before (rows of runs as row_runs() gives them); empty when
    // the runs do not fit the size.
    static Raster with_runs(int width, int height, PixelPtr premultiplied, std::vector<Run> runs,
                            std::vector<std::uint32_t> row_runs);
    // From straight alpha.
    static Raster from_image(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::uint32_t* row(int y) const {
        return pixels_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
    // The runs of row y.
    const Run* runs_begin(int y) const { return runs_.data() + row_runs_[y]; }
    const Run* runs_end(int y) const { return runs_.data() + row_runs_[y + 1]; }
    // The first column of row y that is not transparent, and the one past its last.
    int first_drawn(int y) const { return runs_begin(y) == runs_end(y) ? 0 : runs_begin(y)->start; }
    int end_drawn(int y) const {
        return runs_begin(y) == runs_end(y) ? 0
                                            : (runs_end(y) - 1)->start + (runs_end(y) - 1)->length;
    }
    const std::vector<Run>& runs() const { return runs_; }
    // Where each row's runs start in runs(), and one past the last row's.
    const std::vector<std::uint32_t>& row_runs() const { return row_runs_; }
    std::size_t bytes() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4 +
               runs_.size() * sizeof(Run);
    }

  private:
    int width_ = 0, height_ = 0;
    PixelPtr pixels_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> row_runs_; // height + 1 offsets into runs_
};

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
