#include "platform/sdl/raster_cache.h"

#include <SDL_log.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "engine/content/text_file.h"
#include "engine/render/raster_size.h"
#include "engine/render/silhouette.h"
#include "platform/sdl/art_library.h"
#include "platform/sdl/turn_box.h"

namespace lm::sdl {

namespace {

constexpr std::uint32_t kPlaceholderColour = 0xFFFF00FFu; // magenta: art that failed to load

// Premultiplied, as it is painted; outlines are found on the straight picture.
Raster rasterize(const SvgArt& art, const RasterKey& k) {
    Affine m;
    int w = k.width, h = k.height;
    if (k.turned) {
        const TurnedBox t = turn_box(k.width, k.height, k.angle16 / 16.0f, k.flip_x, k.flip_y);
        w = t.w;
        h = t.h;
        m = t.box_to_raster;
    }
    if (k.outline) {
        const Image image = art.rasterize(box_of(k), w, h, m);
        if (image.empty()) return {};
        return Raster::from_image(silhouette_edge(image, silhouette_line(k.width, k.height)));
    }
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (n == 0) return {};
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[n]());
    if (!art.paint_rows(box_of(k), w, h, m, 0, h, pixels.get())) return {};
    return Raster(w, h, std::move(pixels));
}

// Pictures bigger than this are drawn in bands of about this many pixels, on several threads:
// the hills behind every scene alone held up the first frame.
constexpr long long kBandPixels = 300'000;

} // namespace

RasterCache::RasterCache(std::string asset_dir, std::string store_folder)
    : asset_dir_(std::move(asset_dir)), store_(std::move(store_folder)),
      pool_(std::min(std::max(1u, std::thread::hardware_concurrency()), 8u) - 1) {
    placeholder_ =
        std::make_shared<Raster>(1, 1, std::vector<std::uint32_t>(1, kPlaceholderColour));
    // Known without loading the art library when nothing it draws with has changed since the
    // last run; else learnt once it has drawn (keep_new_rasters).
    if (store_.enabled()) store_.recall_drawer(art_library_path());
}

const SvgArt* RasterCache::art_for(const std::string& art) {
    auto it = art_.find(art);
    if (it == art_.end()) {
        std::string error;
        auto loaded = SvgArt::load(resolve_art_path(asset_dir_, art), error);
        if (!loaded) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s", error.c_str());
        it = art_.emplace(art, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

CachedRaster RasterCache::find_or_make(RasterKey key) {
    auto it = rasters_.find(key);
    if (it == rasters_.end()) {
        Entry entry;
        if (const SvgArt* art = art_for(key.art)) {
            entry.raster = std::make_shared<Raster>(rasterize(*art, key));
            if (entry.raster->empty())
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s failed to render",
                            key.art.c_str());
        }
        // A failure is remembered too, so broken art is neither retried nor logged each frame.
        it = rasters_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.last_used = sizes_.frame();
    const std::shared_ptr<const Raster>& r = it->second.raster;
    if (!r || r->empty()) return {placeholder_, 1, 1, true};
    return {r, r->width(), r->height(), false};
}

CachedRaster RasterCache::upright(const std::string& art, const ArtBox& box) {
    return find_or_make(
        sizes_.upright(art, box, [&](const RasterKey& k) { return rasters_.contains(k); }));
}

CachedRaster RasterCache::turned(const std::string& art, const ArtBox& box, float angle_cw_deg,
                                 bool flip_x, bool flip_y) {
    RasterKey key = turned_key(art, box, angle_cw_deg, flip_x, flip_y);
    if (!sizes_.turned_ready(key, [&](const RasterKey& k) { return rasters_.contains(k); }))
        return {};
    const CachedRaster t = find_or_make(std::move(key));
    return t.placeholder ? CachedRaster{} : t;
}

void RasterCache::prepare(const std::vector<std::pair<std::string, ArtBox>>& wanted,
                          const std::function<void()>& meanwhile) {
    // One raster to make, drawn in one or more bands.
    struct Make {
        std::string art;
        RasterKey key;
        int bands = 1;
        std::unique_ptr<std::uint32_t[]> pixels;
        Raster raster;
        bool failed = false;
        std::optional<std::string> svg;      // the file's text, read once for all its bands
        std::optional<std::uint64_t> digest; // its name in the store
        bool stored = false;                 // found there
    };
    // One band of one raster. Each has its own parsed SVG but the first of a picture that
    // was parsed before: a parsed SVG is drawn by one thread at a time.
    struct Band {
        std::size_t make = 0;
        int y0 = 0, y1 = 0;
        const SvgArt* parsed = nullptr;
        std::optional<SvgArt> loaded;
        std::string error;
        bool ok = false;
    };
    std::vector<Make> makes;
    std::unordered_set<RasterKey, RasterKeyHash> seen;
    for (const auto& [art, box] : wanted) {
        if (sizes_.seen(art)) continue; // seen before: it settles frame by frame
        RasterKey key = raster_key(art, box);
        if (key.outline || rasters_.contains(key) || !seen.insert(key).second) continue;
        const auto known = art_.find(art);
        if (known != art_.end() && !known->second) continue; // failed before, and said so
        makes.push_back({art, std::move(key)});
    }
    if (makes.empty() || (makes.size() < 2 && pool_.helpers() == 0)) {
        if (meanwhile) meanwhile();
        return; // drawing makes it as it goes
    }

    // Each file is read once. What the store kept from an earlier run is mapped as it is:
    // nothing to draw.
    pool_.run(
        makes.size(),
        [&](std::size_t i) {
            Make& m = makes[i];
            m.svg = read_text_file(resolve_art_path(asset_dir_, m.art));
            if (!m.svg || !store_.enabled()) return; // drawing it says why it can't
            m.digest = RasterStore::digest(*m.svg, m.key.width, m.key.height, m.key.tile_w16,
                                           m.key.tile_h16);
            if (auto r = store_.load(*m.digest, m.key.width, m.key.height)) {
                m.raster = std::move(*r);
                m.stored = true;
            }
        },
        meanwhile);

    std::vector<Band> bands;
    std::unordered_set<std::string> first_of_art;
    for (std::size_t i = 0; i < makes.size(); ++i) {
        Make& m = makes[i];
        if (m.stored) continue;
        const long long pixels = static_cast<long long>(m.key.width) * m.key.height;
        const int rows = m.key.height;
        if (pool_.helpers() > 0 && pixels > kBandPixels && m.key.tile_w16 == 0)
            m.bands = static_cast<int>(
                std::min<long long>({(pixels + kBandPixels - 1) / kBandPixels, rows / 16 + 1, 8}));
        m.pixels.reset(new std::uint32_t[static_cast<std::size_t>(pixels)]); // cleared per band
        for (int b = 0; b < m.bands; ++b) {
            Band band{i, rows * b / m.bands, rows * (b + 1) / m.bands};
            const auto known = art_.find(m.art);
            if (known != art_.end() && first_of_art.insert(m.art).second)
                band.parsed = &*known->second;
            bands.push_back(std::move(band));
        }
    }
    // The biggest first, so that no thread is left with a big one at the end.
    std::stable_sort(bands.begin(), bands.end(), [&](const Band& a, const Band& b) {
        return static_cast<long long>(a.y1 - a.y0) * makes[a.make].key.width >
               static_cast<long long>(b.y1 - b.y0) * makes[b.make].key.width;
    });
    pool_.run(bands.size(), [&](std::size_t i) {
        Band& band = bands[i];
        Make& m = makes[band.make];
        if (!band.parsed) {
            const std::string path = resolve_art_path(asset_dir_, m.art);
            band.loaded =
                m.svg ? SvgArt::parse(*m.svg, path, band.error) : SvgArt::load(path, band.error);
            if (!band.loaded) return;
            band.parsed = &*band.loaded;
        }
        const int w = m.key.width;
        std::uint32_t* rows = m.pixels.get() + static_cast<std::size_t>(band.y0) * w;
        std::fill(rows, rows + static_cast<std::size_t>(band.y1 - band.y0) * w, 0u);
        band.ok = band.parsed->paint_rows(box_of(m.key), w, m.key.height, Affine{}, band.y0,
                                          band.y1, rows);
    });
    for (const Band& band : bands)
        if (!band.ok) makes[band.make].failed = true;
    // Finding each raster's runs reads every pixel once more: on the threads as well.
    pool_.run(makes.size(), [&](std::size_t i) {
        Make& m = makes[i];
        if (m.stored || m.failed) return;
        m.raster = Raster(m.key.width, m.key.height, std::move(m.pixels));
    });

    for (Band& band : bands) {
        const std::string& art = makes[band.make].art;
        if (!band.loaded && !band.error.empty() && !art_.contains(art)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s", band.error.c_str());
            art_.emplace(art, std::nullopt);
        } else if (band.loaded && !art_.contains(art)) {
            art_.emplace(art, std::move(band.loaded));
        }
    }
    for (Make& m : makes) {
        sizes_.mark_seen(m.art);
        if (m.stored) { // its SVG is parsed when a new size of it is first wanted
            rasters_.emplace(std::move(m.key),
                             Entry{std::make_shared<Raster>(std::move(m.raster)), sizes_.frame()});
            continue;
        }
        const auto known = art_.find(m.art);
        if (known == art_.end() || !known->second) continue; // not there: said so above
        if (m.failed)
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s failed to render",
                        m.art.c_str());
        const auto [at, added] = rasters_.emplace(
            std::move(m.key), Entry{std::make_shared<Raster>(std::move(m.raster)), sizes_.frame()});
        if (added && m.digest && !at->second.raster->empty())
            unkept_.emplace_back(*m.digest, at->first);
    }
}

void RasterCache::keep_new_rasters() {
    if (unkept_.empty() && unkept_elsewhere_.empty()) return;
    // What was just drawn was drawn by the art library, which has loaded: the names of the
    // files can tell what drew them.
    if (!store_.knows_drawer())
        if (const auto drawer = art_drawer()) store_.learn_drawer(drawer->identity, drawer->files);
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Raster>>> keep =
        std::move(unkept_elsewhere_);
    unkept_elsewhere_.clear();
    for (const auto& [digest, key] : unkept_)
        if (const auto it = rasters_.find(key); it != rasters_.end())
            keep.emplace_back(digest, it->second.raster);
    unkept_.clear();
    // Written on a thread of their own, then the folder trimmed, so the next frame waits for
    // neither (together 10-20 ms on a first start, far more for a big folder). A batch still
    // going is finished first, its trim cut short: the next one trims again.
    if (keeping_.joinable()) {
        keeping_.request_stop();
        keeping_.join();
    }
    keeping_ = std::jthread([store = store_, keep = std::move(keep)](std::stop_token stop) {
        for (const auto& [digest, raster] : keep)
            store.save(digest, *raster);
        store.trim(stop);
    });
}

void RasterCache::keep_later(std::uint64_t digest, std::shared_ptr<const Raster> raster) {
    if (store_.enabled() && raster) unkept_elsewhere_.emplace_back(digest, std::move(raster));
}

std::optional<Raster> RasterCache::kept_for_first_frame(std::uint64_t digest, int width,
                                                        int height) const {
    if (!first_frame()) return std::nullopt;
    return store_.load(digest, width, height);
}

void RasterCache::next_frame() {
    ++frames_;
    if (!sizes_.next_frame()) return;
    std::erase_if(rasters_, [&](const auto& kv) { return sizes_.unused(kv.second.last_used); });
}

void RasterCache::clear() {
    rasters_.clear();
    sizes_.clear();
    unkept_.clear();
    unkept_elsewhere_.clear();
}

} // namespace lm::sdl
