#pragma once
// A picture ready for the window's painter (paint.h): premultiplied, with its transparent and
// opaque runs found once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/image.h"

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

} // namespace lm::sdl
