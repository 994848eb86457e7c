#pragma once
// The rasters of particle bursts' sparks (engine/render/sparks.h), one per shape, size in whole
// pixels and, for a star, turn to the nearest few degrees: drawn once each, then painted as
// plain copies. Sampling one big picture smoothly at every size and angle cost more than all
// the rest of a burst.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/sdl/paint.h"
#include "platform/sdl/svg_art.h"

namespace lm::sdl {

class RasterCache;

class SparkRasters {
  public:
    explicit SparkRasters(std::string asset_dir) : asset_dir_(std::move(asset_dir)) {}

    // The spark's raster, `size` pixels across; empty when its picture cannot be drawn. Those
    // made for the window's first frame are kept on disk with the scenes' art through `cache`,
    // so that a start with sparks showing does not wait for the art library either.
    std::shared_ptr<const Raster> get(int shape, int size, float angle_cw_deg, RasterCache& cache);

    // Drops them all (the window's pixel size changed); the pictures stay parsed.
    void clear() { rasters_.clear(); }

  private:
    struct Picture {
        bool read = false;
        std::string text;          // the SVG file's, naming its rasters on disk
        std::optional<SvgArt> svg; // parsed when first drawn
    };
    Picture& picture(int shape);

    std::string asset_dir_;
    Picture pictures_[2];
    std::unordered_map<std::uint32_t, std::shared_ptr<const Raster>> rasters_;
};

} // namespace lm::sdl
