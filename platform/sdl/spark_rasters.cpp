/*
 * Hands out spark rasters from a map keyed by shape, size and turn. On a miss, get() first asks
 * the cache for a raster kept on disk and only then parses and paints the SVG; the result goes
 * into the map, and what was painted during the first frame is also passed back to the cache for
 * keeping.
 */
#include "platform/sdl/spark_rasters.h"

#include <SDL_log.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/content/text_file.h"
#include "engine/render/sparks.h"
#include "platform/sdl/raster_cache.h"

namespace lm::sdl {

namespace {

// Turned clockwise (y points down) about the square's centre, in the same square: a spark's
// points never reach its corners.
Affine turn_about_centre(int size, float angle_cw_deg) {
    const double a = angle_cw_deg * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const double m = size / 2.0;
    // The last two terms hold the centre in place: at size 10 turned by 90 degrees they are 10 and
    // 0, so the top middle (5, 0) lands at the right middle (10, 5).
    return {c, s, -s, c, m - c * m + s * m, m - s * m - c * m};
}

} // namespace

SparkRasters::Picture& SparkRasters::picture(int shape) {
    Picture& p = pictures_[shape == 1 ? 1 : 0];
    if (!p.read) {
        // Set before reading, so that a file that fails is tried and logged once.
        p.read = true;
        const std::string path = resolve_art_path(asset_dir_, spark_art(shape));
        std::string why;
        if (auto text = read_text_file(path, &why))
            p.text = std::move(*text);
        else
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "sparks not drawn: %s", why.c_str());
    }
    return p;
}

std::shared_ptr<const Raster> SparkRasters::get(int shape, int size, float angle_cw_deg,
                                                RasterCache& cache) {
    constexpr float kTurnStep = 4;  // degrees
    constexpr float kStarTurn = 72; // a five-pointed star looks the same turned by this
    int step = 0;
    if (shape == 1) {
        // fmod keeps the sign of its input, so a turn is added and taken off again: -8 becomes 64,
        // which is step 16. The remainder below brings 71 degrees, rounded up to step 18, back to
        // step 0.
        const float a = std::fmod(std::fmod(angle_cw_deg, kStarTurn) + kStarTurn, kStarTurn);
        step =
            static_cast<int>(std::lround(a / kTurnStep)) % static_cast<int>(kStarTurn / kTurnStep);
    }
    // Bit 0 holds the shape, bits 1 to 15 the size and the rest the step, so the shape must be 0
    // or 1 and the size below 32768 for keys to stay distinct.
    const std::uint32_t key = static_cast<std::uint32_t>(shape) |
                              (static_cast<std::uint32_t>(size) << 1) |
                              (static_cast<std::uint32_t>(step) << 16);
    auto it = rasters_.find(key);
    if (it != rasters_.end()) return it->second;

    Picture& p = picture(shape);
    Raster raster;
    bool drawn = false;
    std::uint64_t name = 0;
    if (!p.text.empty()) {
        // The step goes in the tile height's place, giving each turn of the star its own name on
        // disk.
        name = RasterStore::digest(p.text, size, size, 0, step);
        if (std::optional<Raster> kept = cache.kept_for_first_frame(name, size, size)) {
            raster = std::move(*kept);
        } else {
            if (!p.svg) {
                std::string error;
                p.svg = SvgArt::parse(p.text, spark_art(shape), error);
                if (!p.svg) {
                    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "sparks not drawn: %s", error.c_str());
                    // With no text left, later calls skip straight to an empty raster.
                    p.text.clear(); // said once
                }
            }
            std::vector<std::uint32_t> pixels;
            if (p.svg && p.svg->paint({size, size}, size, size,
                                      turn_about_centre(size, static_cast<float>(step) * kTurnStep),
                                      pixels)) {
                raster = Raster(size, size, pixels);
                drawn = true;
            }
        }
    }
    // Empty rasters are stored too, so a failed spark is not tried again at this key until
    // clear().
    it = rasters_.emplace(key, std::make_shared<Raster>(std::move(raster))).first;
    // A raster that came from disk leaves `drawn` false and is not written again.
    if (drawn && cache.first_frame()) cache.keep_later(name, it->second);
    return it->second;
}

} // namespace lm::sdl
