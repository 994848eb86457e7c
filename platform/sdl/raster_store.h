#pragma once
// Rasters kept on disk between runs, so that a scene's first frame does not wait for its art
// to be drawn again: a file per raster, named by a digest of the SVG's bytes and the raster's
// size, mapped read-only when it is used. Anything unreadable or not what it should be is
// drawn afresh (and written again); a store that cannot write just keeps nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/paint.h"

namespace lm::sdl {

class RasterStore {
  public:
    // Keeps its files in `folder` (made when first written to); an empty folder keeps nothing.
    // Past `most_bytes` in all, trim() removes the least recently written files.
    explicit RasterStore(std::string folder = {}, std::uintmax_t most_bytes = 384ull << 20);

    // $XDG_CACHE_HOME/little-mason/art, or ~/.cache/little-mason/art; empty when neither is
    // known.
    static std::string default_folder();

    bool enabled() const { return !folder_.empty(); }
    // Whether the folder has any raster in it (a start after an earlier run).
    bool holds_any() const;

    // The digest naming the raster of `svg` (the file's bytes) at `width` x `height` pixels,
    // tiles `tile_w16` x `tile_h16` sixteenths of a pixel (0 when not tiled).
    static std::uint64_t digest(std::string_view svg, int width, int height, int tile_w16,
                                int tile_h16);

    std::optional<Raster> load(std::uint64_t digest, int width, int height) const;
    void save(std::uint64_t digest, const Raster& raster) const;
    // Past the folder's limit, removes the least recently written files. Call after a batch
    // of saves: it lists the folder.
    void trim() const;

  private:
    std::string path_of(std::uint64_t digest) const;

    std::string folder_;
    std::uintmax_t most_bytes_;
};

} // namespace lm::sdl
