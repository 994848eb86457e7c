/*
 * Picks the raster a box of art is drawn from and decides when a box has earned one of its own
 * size or angle. Both decisions ask the caller's `made` first and steady() only when it says no,
 * which records the request under the current frame. next_frame() moves that frame on, so streaks
 * are right only when it runs once per frame.
 */
#include "engine/render/raster_size.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

int sixteenths(float v) { return static_cast<int>(std::lround(v * 16)); }

} // namespace

int raster_bucket(float pixels) {
    // NaN, zero and negatives also land on step 0, so log2 never sees them. The 1e-4 keeps
    // rounding from lifting an exact step: 64 stays at step 48, while 100 (53.15) goes up to 54,
    // which is 108 pixels.
    if (!(pixels > 1)) return 0;
    return static_cast<int>(std::ceil(std::log2(pixels) * kRasterStepsPerOctave - 1e-4f));
}

int bucket_pixels(int bucket) {
    const double exact = std::exp2(static_cast<double>(bucket) / kRasterStepsPerOctave);
    return std::clamp(static_cast<int>(std::ceil(exact - 1e-3)), 1, kMaxRasterPixels);
}

std::size_t RasterKeyHash::operator()(const RasterKey& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.art);
    const int flags =
        (k.flip_x ? 1 : 0) | (k.flip_y ? 2 : 0) | (k.turned ? 4 : 0) | (k.outline ? 8 : 0);
    for (int v : {k.width, k.height, k.tile_w16, k.tile_h16, k.angle16, flags})
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

RasterKey raster_key(const std::string& art, const ArtBox& box) {
    RasterKey k{art, box.width, box.height};
    k.outline = box.outline;
    if (box.tiled()) {
        // At least 1, since 0 means not tiled.
        k.tile_w16 = std::max(1, sixteenths(box.tile_w));
        k.tile_h16 = std::max(1, sixteenths(box.tile_h));
    }
    return k;
}

RasterKey turned_key(const std::string& art, const ArtBox& box, float angle_cw_deg, bool flip_x,
                     bool flip_y) {
    RasterKey k = raster_key(art, box);
    k.turned = true;
    // 370 and 10 degrees both give 160, so they share a raster.
    k.angle16 = sixteenths(std::remainder(angle_cw_deg, 360.0f));
    k.flip_x = flip_x;
    k.flip_y = flip_y;
    return k;
}

ArtBox box_of(const RasterKey& k) {
    return {k.width, k.height, k.tile_w16 / 16.0f, k.tile_h16 / 16.0f, k.outline};
}

bool RasterSizes::steady(const RasterKey& key, std::uint64_t frames) {
    const bool first_sight = seen_art_.insert(key.art).second;
    auto [it, added] = requested_.try_emplace(key, Streak{frame_, frame_});
    Streak& s = it->second;
    if (s.last + 1 < frame_) s.first = frame_; // a gap starts the streak again
    // Asked for in frames 5 and 6, a key has a streak of 2; asking twice in one frame adds
    // nothing.
    s.last = frame_;
    return first_sight || s.last - s.first + 1 >= frames;
}

RasterKey RasterSizes::upright(const std::string& art, const ArtBox& box, const Made& made) {
    RasterKey exact = raster_key(art, box);
    if (made(exact) || steady(exact, kSteadyUpright)) return exact;
    const int w = raster_pixels(static_cast<float>(box.width));
    const int h = raster_pixels(static_cast<float>(box.height));
    // A 100 x 50 box becomes 108 x 54, and its 25 pixel tiles become 27.
    const float sx = static_cast<float>(w) / static_cast<float>(box.width);
    const float sy = static_cast<float>(h) / static_cast<float>(box.height);
    return raster_key(art, {w, h, box.tile_w * sx, box.tile_h * sy, box.outline});
}

bool RasterSizes::turned_ready(const RasterKey& key, const Made& made) {
    return made(key) || steady(key, kSteadyTurned);
}

bool RasterSizes::next_frame() {
    ++frame_;
    if (frame_ % 60 != 0) return false;
    // A key last asked for in frame 100 outlives the sweep at 180 and goes at 240.
    std::erase_if(requested_, [&](const auto& kv) { return unused(kv.second.last); });
    return true;
}

void RasterSizes::clear() {
    requested_.clear();
    seen_art_.clear();
}

} // namespace lm
