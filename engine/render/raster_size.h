#pragma once
// Which raster each box of art is drawn from, the same for every backend. A box that keeps its
// size gets a raster of exactly that size, so drawing it is a plain copy. A box whose size
// changes every frame, as in a scale tween, gets the nearest of a few sizes per octave, drawn
// slightly scaled, until it settles: far cheaper than rasterising the SVG again every frame.
// Rasters that go unused for a while are let go.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/art_box.h"

namespace lm {

inline constexpr int kRasterStepsPerOctave = 8; // steps of about 9%
inline constexpr int kMaxRasterPixels = 4096;   // longest side any one raster may have

// The size step whose raster is at least `pixels` wide.
int raster_bucket(float pixels);
// The raster size of a step, in whole pixels.
int bucket_pixels(int bucket);
inline int raster_pixels(float pixels) { return bucket_pixels(raster_bucket(pixels)); }

// One raster: the art, its size and how it is drawn. Equal keys, equal pixels.
struct RasterKey {
    std::string art;
    int width = 0, height = 0;      // the upright box
    int tile_w16 = 0, tile_h16 = 0; // tile size in 1/16 pixels; 0 when not tiled
    int angle16 = 0;                // pre-turned rasters: clockwise, in 1/16 degree
    bool flip_x = false, flip_y = false, turned = false;
    bool outline = false;
    friend bool operator==(const RasterKey&, const RasterKey&) = default;
};

struct RasterKeyHash {
    std::size_t operator()(const RasterKey& k) const noexcept;
};

// The key of the art drawn upright into the box.
RasterKey raster_key(const std::string& art, const ArtBox& box);
// The key of the art drawn into the box already mirrored, then turned clockwise.
RasterKey turned_key(const std::string& art, const ArtBox& box, float angle_cw_deg, bool flip_x,
                     bool flip_y);
// The box a key is drawn into.
ArtBox box_of(const RasterKey& key);

class RasterSizes {
  public:
    // About two seconds at 60 fps: long enough to span a tween's pause, short enough that the
    // sizes a scale tween passes through do not pile up.
    static constexpr std::uint64_t kUnusedFrames = 120;
    // Frames a box must keep its size (or its angle) before it gets a raster of its own.
    static constexpr std::uint64_t kSteadyUpright = 2;
    static constexpr std::uint64_t kSteadyTurned = 3;

    using Made = std::function<bool(const RasterKey&)>;

    // The raster the upright box is drawn from: its own size when that raster is made
    // already, when its art is seen for the first time (most art appears at its final size),
    // or once the box has kept that size kSteadyUpright frames running; else the nearest size
    // step, with tiles scaled like the box to keep their count.
    RasterKey upright(const std::string& art, const ArtBox& box, const Made& made);
    // Whether the pre-turned raster of `key` may be drawn from: made already, or asked for
    // kSteadyTurned frames running.
    bool turned_ready(const RasterKey& key, const Made& made);

    // Art asked for since the last clear().
    bool seen(const std::string& art) const { return seen_art_.contains(art); }
    void mark_seen(const std::string& art) { seen_art_.insert(art); }

    // Call once per frame. True on the frames when rasters unused() are to be let go.
    bool next_frame();
    std::uint64_t frame() const { return frame_; }
    bool unused(std::uint64_t last_used) const { return frame_ - last_used > kUnusedFrames; }

    // Every raster is dropped (the output's pixel size changed): art starts afresh.
    void clear();

  private:
    struct Streak {
        std::uint64_t first = 0, last = 0;
    };
    bool steady(const RasterKey& key, std::uint64_t frames);

    std::unordered_map<RasterKey, Streak, RasterKeyHash> requested_;
    std::unordered_set<std::string> seen_art_;
    std::uint64_t frame_ = 1;
};

} // namespace lm
