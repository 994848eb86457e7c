#pragma once
// The pictures of particle bursts' sparks, one raster per shape, size in whole pixels and (for
// a star) turn to the nearest few degrees: drawn once each, then painted as plain copies.
// Sampling one big picture smoothly at every size and angle cost more than all the rest of a
// burst.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/sdl/paint.h"

namespace lm::sdl {

class RasterCache;

class SparkRasters {
  public:
    static constexpr int kLargest = 512; // pixels across

    // The spark's raster; empty when it cannot be drawn. Those made for the window's first
    // frame (`first_frame`) are kept on disk with the scenes' art through `cache`, so that a
    // start with sparks showing does not wait for the art library either.
    std::shared_ptr<const Raster> get(int shape, int size, float angle_cw_deg, RasterCache& cache,
                                      bool first_frame);

    // Drops them all (the window's pixel size changed).
    void clear() { rasters_.clear(); }

  private:
    std::unordered_map<std::uint32_t, std::shared_ptr<const Raster>> rasters_;
};

} // namespace lm::sdl
