#pragma once
// Rasters kept on disk between runs, so that a scene's first frame does not wait for its art
// to be drawn again: a file per raster (raster_file.h), named by a digest of the SVG's bytes, the
// raster's size and what drew it (the art library's build, librsvg's and cairo's), mapped read-only
// and checked whole when it is used. Anything unreadable or not exactly what it should be is
// removed and drawn afresh (and written again); a store that cannot write just keeps nothing.
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/raster.h"

namespace lm::sdl {

class RasterStore {
  public:
    // Keeps its files in `folder` (made when first written to); an empty folder keeps nothing.
    // Past `most_bytes` of disk in all, trim() removes the least recently written files.
    explicit RasterStore(std::string folder = {}, std::uintmax_t most_bytes = 384ull << 20);

    // $XDG_CACHE_HOME/little-mason/art, or ~/.cache/little-mason/art; empty when neither is
    // known.
    static std::string default_folder();

    bool enabled() const { return !folder_.empty(); }

    // What draws the pictures. Until it is known the store neither finds nor keeps any: a
    // picture drawn by another build of the art library, librsvg or cairo is never shown.
    //
    // Learnt from the loaded art library: `identity` tells its build and librsvg's and
    // cairo's versions, `files` are the files they were loaded from, the art library's first.
    // It is written down in the folder, so that the next start knows it without loading them.
    void learn_drawer(std::string_view identity, const std::vector<std::string>& files);
    // Known again from what an earlier run wrote down, when the art library would still be
    // loaded from `library_path` and none of the files has changed since.
    bool recall_drawer(const std::string& library_path);
    bool knows_drawer() const { return drawer_.has_value(); }

    // Whether the folder has any raster in it and what drew them is known (a start after an
    // earlier run).
    bool holds_any() const;

    // The digest naming the raster of `svg` (the file's bytes) at `width` x `height` pixels,
    // tiles `tile_w16` x `tile_h16` sixteenths of a pixel (0 when not tiled).
    static std::uint64_t digest(std::string_view svg, int width, int height, int tile_w16,
                                int tile_h16);

    // Safe from several threads at once, and beside trim().
    std::optional<Raster> load(std::uint64_t digest, int width, int height) const;
    void save(std::uint64_t digest, const Raster& raster) const;
    // Past the folder's limit, removes the least recently written files, counting the disk
    // blocks they take; a save's leftovers (`.part` files) count too and go once stale. It
    // lists the folder: run it after a batch of saves, off the main thread. Ends early once
    // `stop` is requested.
    void trim(std::stop_token stop = {}) const;

    // The name a raster's file carries: its digest, and what drew it.
    std::optional<std::uint64_t> name_of(std::uint64_t digest) const;

  private:
    std::string path_of(std::uint64_t name) const;

    std::string folder_;
    std::uintmax_t most_bytes_;
    std::optional<std::uint64_t> drawer_;
};

} // namespace lm::sdl
