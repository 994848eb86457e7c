#include "platform/sdl/spark_rasters.h"

#include <cmath>
#include <optional>

#include "platform/sdl/particle_art.h"
#include "platform/sdl/raster_cache.h"

namespace lm::sdl {

std::shared_ptr<const Raster> SparkRasters::get(int shape, int size, float angle_cw_deg,
                                                RasterCache& cache, bool first_frame) {
    constexpr float kTurnStep = 4;  // degrees
    constexpr float kStarTurn = 72; // a five-pointed star looks the same turned by this
    int step = 0;
    if (shape == 1) {
        const float a = std::fmod(std::fmod(angle_cw_deg, kStarTurn) + kStarTurn, kStarTurn);
        step =
            static_cast<int>(std::lround(a / kTurnStep)) % static_cast<int>(kStarTurn / kTurnStep);
    }
    const std::uint32_t key = static_cast<std::uint32_t>(shape) |
                              (static_cast<std::uint32_t>(size) << 1) |
                              (static_cast<std::uint32_t>(step) << 16);
    auto it = rasters_.find(key);
    if (it == rasters_.end()) {
        const std::uint64_t name =
            RasterStore::digest("spark 1", size, size, shape, step); // no file: a made name
        std::optional<Raster> kept = cache.kept_for_first_frame(name, size, size);
        const bool drawn = !kept;
        if (drawn)
            kept = Raster::from_image(make_particle_image(static_cast<ParticleShape>(shape), size,
                                                          static_cast<float>(step) * kTurnStep));
        it = rasters_.emplace(key, std::make_shared<Raster>(std::move(*kept))).first;
        if (drawn && first_frame) cache.keep_later(name, it->second);
    }
    return it->second;
}

} // namespace lm::sdl
