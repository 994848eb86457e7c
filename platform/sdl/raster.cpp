/*
 * Builds rasters by scanning each row of premultiplied pixels once and recording which columns to
 * copy and which to blend. Images and pixel vectors are first copied into owned memory and then go
 * through that same scan, while with_runs skips it and checks the given runs against the size
 * instead. Input that does not fit gives an empty raster, not an error.
 */
#include "platform/sdl/raster.h"

#include <algorithm>
#include <sys/mman.h>
#include <utility>

#include "platform/sdl/alpha.h"

namespace lm::sdl {

namespace {

// Blending a transparent pixel leaves the frame as it is and blending an opaque one copies it,
// so short stretches of either inside a see-through run join it: fewer, longer runs.
constexpr int kShortestGap = 8;     // transparent columns worth skipping
constexpr int kShortestOpaque = 16; // opaque columns worth a copy of their own

enum class Kind : std::uint8_t { Clear, Partial, Opaque };

Kind kind_of(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    return a == 0 ? Kind::Clear : a == 255 ? Kind::Opaque : Kind::Partial;
}

} // namespace

// A size mismatch passes on a null pointer, which the scanning constructor turns into an empty
// raster. The signs are tested first, as a negative size would become huge when cast.
Raster::Raster(int width, int height, const std::vector<std::uint32_t>& premultiplied)
    : Raster(width, height, [&] {
          const bool fits = width > 0 && height > 0 &&
                            premultiplied.size() ==
                                static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
          std::unique_ptr<std::uint32_t[]> p;
          if (fits) {
              p.reset(new std::uint32_t[premultiplied.size()]);
              std::copy(premultiplied.begin(), premultiplied.end(), p.get());
          }
          return p;
      }()) {}

// A mapping is released from its own start, which need not be where the pixels begin. Pixels
// without one must come from new[].
void PixelFree::operator()(const std::uint32_t* p) const {
    if (mapped)
        munmap(mapped, mapped_bytes);
    else
        delete[] p;
}

Raster Raster::with_runs(int width, int height, PixelPtr premultiplied, std::vector<Run> runs,
                         std::vector<std::uint32_t> row_runs) {
    Raster r;
    // Offsets that start at 0, never fall and end at runs.size() keep every row's range inside the
    // runs. A refused raster's pixels are freed on return.
    if (width <= 0 || height <= 0 || !premultiplied ||
        row_runs.size() != static_cast<std::size_t>(height) + 1 || row_runs.front() != 0 ||
        row_runs.back() != runs.size())
        return r;
    for (std::size_t y = 0; y + 1 < row_runs.size(); ++y)
        if (row_runs[y] > row_runs[y + 1]) return r;
    // Comparing with width - start avoids overflow in start + length: at width 10, a run from 8
    // may be 2 long, not 3.
    for (const Run& run : runs)
        if (run.start < 0 || run.length <= 0 || run.length > width - run.start) return r;
    r.width_ = width;
    r.height_ = height;
    r.pixels_ = std::move(premultiplied);
    r.runs_ = std::move(runs);
    r.row_runs_ = std::move(row_runs);
    return r;
}

Raster::Raster(int width, int height, std::unique_ptr<std::uint32_t[]> premultiplied)
    : width_(width), height_(height), pixels_(premultiplied.release()) {
    if (width_ <= 0 || height_ <= 0 || !pixels_) {
        width_ = height_ = 0;
        pixels_.reset();
        row_runs_.assign(1, 0);
        return;
    }
    row_runs_.reserve(static_cast<std::size_t>(height_) + 1);
    std::vector<Run> raw;
    for (int y = 0; y < height_; ++y) {
        // Pushed before the row's runs are added, so row_runs_.back() marks where this row begins
        // in runs_; the joining below relies on it.
        row_runs_.push_back(static_cast<std::uint32_t>(runs_.size()));
        const std::uint32_t* p = row(y);
        // The row's stretches of one kind, transparent ones included.
        raw.clear();
        for (int x = 0; x < width_;) {
            const Kind k = kind_of(p[x]);
            int end = x + 1;
            while (end < width_ && kind_of(p[end]) == k)
                ++end;
            raw.push_back({x, end - x, k == Kind::Opaque});
            if (k == Kind::Clear) raw.back().length = -raw.back().length; // marks a gap
            x = end;
        }
        // Short gaps and short opaque stretches between others become see-through.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            Run r = raw[i];
            const bool gap = r.length < 0;
            const int length = gap ? -r.length : r.length;
            // Gaps at either end of a row are skipped however short they are. Between 20 and 30
            // see-through columns, a gap of 5 is kept and all three become one run of 55.
            const bool inside = i > 0 && i + 1 < raw.size();
            if (gap && !(inside && length < kShortestGap)) continue;
            const bool opaque = !gap && r.opaque && length >= kShortestOpaque;
            // Joins only touching see-through runs of the same row. After a skipped gap the
            // columns no longer meet, so a new run starts.
            if (!runs_.empty() && runs_.size() > row_runs_.back() && !opaque &&
                !runs_.back().opaque && runs_.back().start + runs_.back().length == r.start) {
                runs_.back().length += length;
                continue;
            }
            runs_.push_back({r.start, length, opaque});
        }
    }
    // The closing offset lets runs_end() work for the last row too.
    row_runs_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

Raster Raster::from_image(const Image& image) {
    if (image.empty() || image.argb.size() != static_cast<std::size_t>(image.width) *
                                                  static_cast<std::size_t>(image.height))
        return {};
    std::unique_ptr<std::uint32_t[]> p(new std::uint32_t[image.argb.size()]);
    std::transform(image.argb.begin(), image.argb.end(), p.get(), premultiply);
    return Raster(image.width, image.height, std::move(p));
}

} // namespace lm::sdl
