#pragma once
// Rasterised art, kept between frames ready to paint. Each SVG is parsed once; each
// (art, raster size) is rasterised once, and dropped after it goes unused. Which size a box
// gets, and when a raster counts as unused, is the rule every backend shares
// (engine/render/raster_size.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/raster_size.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/raster_store.h"
#include "platform/sdl/svg_art.h"
#include "platform/sdl/worker_pool.h"

namespace lm::sdl {

struct CachedRaster {
    // Shared with the cache: a paint that holds it keeps it alive after the cache drops it, and
    // a raster made anew never takes the place of one still held.
    std::shared_ptr<const Raster> raster;
    int width = 0, height = 0;
    bool placeholder = false; // the art is missing or broken: draw it as it is, untinted
};

class RasterCache {
  public:
    // `store_folder`: where rasters of a scene's first frame are kept between runs (see
    // raster_store.h); empty keeps none.
    explicit RasterCache(std::string asset_dir, std::string store_folder = {});
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // The art for an upright box of screen pixels (tile sizes in screen pixels too).
    CachedRaster upright(const std::string& art, const ArtBox& box);

    // The box already mirrored and turned (see turn_box), once it has kept the same size and
    // angle for a few frames; until then, and for broken art, none.
    CachedRaster turned(const std::string& art, const ArtBox& box, float angle_cw_deg, bool flip_x,
                        bool flip_y);

    // Rasterises at once, on worker threads, the upright boxes of art not drawn before (a
    // scene's first frame brings dozens), so that upright() then finds them made. `meanwhile`
    // runs on this thread while the workers start.
    void prepare(const std::vector<std::pair<std::string, ArtBox>>& wanted,
                 const std::function<void()>& meanwhile = {});

    // Writes the rasters that prepare() drew into the store, on a thread of its own; called
    // once the frame that needed them is shown, so that a first start does not wait for the
    // disk. The cache waits for the writes when it goes.
    void keep_new_rasters();
    // A raster held elsewhere (a spark's), written with the next keep_new_rasters().
    void keep_later(std::uint64_t digest, std::shared_ptr<const Raster> raster);
    // While the window's first frame is drawn: after the first next_frame(), before the second.
    bool first_frame() const { return frames_ <= 1; }
    // A raster held elsewhere, kept from an earlier run. Looked for only in the first frame:
    // later ones are never kept (keep_later), and looking for each would cost play a failed
    // open.
    std::optional<Raster> kept_for_first_frame(std::uint64_t digest, int width, int height) const;

    // Call once per frame: rasters not used for a while are freed.
    void next_frame();

    // Drops every raster (the window's pixel size changed), and with them those not yet
    // written to the store; parsed SVGs stay.
    void clear();

    std::size_t raster_count() const { return rasters_.size(); }

    // Where rasters are kept between runs.
    const RasterStore& store() const { return store_; }

    // The threads the art is drawn on, for other work of the window's between frames.
    WorkerPool& pool() { return pool_; }

  private:
    struct Entry {
        std::shared_ptr<const Raster> raster; // empty: the art failed, drawn as the placeholder
        std::uint64_t last_used = 0;
    };

    const SvgArt* art_for(const std::string& art);
    CachedRaster find_or_make(RasterKey key);

    std::string asset_dir_;
    RasterStore store_;
    std::map<std::string, std::optional<SvgArt>, std::less<>> art_; // nullopt: failed, logged
    std::unordered_map<RasterKey, Entry, RasterKeyHash> rasters_;
    RasterSizes sizes_;
    std::shared_ptr<const Raster> placeholder_;
    WorkerPool pool_;
    std::vector<std::pair<std::uint64_t, RasterKey>> unkept_; // drawn, not in the store yet
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Raster>>> unkept_elsewhere_;
    std::uint64_t frames_ = 0; // next_frame() calls
    // Writes a batch of rasters and trims the store, off the main thread. Last, so that it
    // ends (its writes done) before anything else goes.
    std::jthread keeping_;
};

} // namespace lm::sdl
