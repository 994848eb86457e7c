#include "platform/sdl/raster_cache.h"

#include <SDL_log.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "platform/sdl/raster_size.h"
#include "platform/sdl/silhouette.h"
#include "platform/sdl/sprite_placement.h"

namespace lm::sdl {

namespace {

// About two seconds at 60 fps: long enough to span a tween's pause, short enough that the
// sizes a scale tween passes through do not pile up.
constexpr std::uint64_t kUnusedFrames = 120;

// Frames a box must keep its size (or its angle) before it gets a raster of its own.
constexpr std::uint64_t kSteadyUpright = 2;
constexpr std::uint64_t kSteadyTurned = 3;

constexpr std::uint32_t kPlaceholderColour = 0xFFFF00FFu; // magenta: art that failed to load

int sixteenths(float v) { return static_cast<int>(std::lround(v * 16)); }

ArtBox box_of(const RasterKey& k) {
    return {k.width, k.height, k.tile_w16 / 16.0f, k.tile_h16 / 16.0f, k.outline};
}

RasterKey key_of(const std::string& art, const ArtBox& box) {
    RasterKey k{art, box.width, box.height};
    k.outline = box.outline;
    if (box.tiled()) {
        k.tile_w16 = std::max(1, sixteenths(box.tile_w));
        k.tile_h16 = std::max(1, sixteenths(box.tile_h));
    }
    return k;
}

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
    std::vector<std::uint32_t> pixels;
    if (!art.paint(box_of(k), w, h, m, pixels)) return {};
    return Raster(w, h, std::move(pixels));
}

} // namespace

std::size_t RasterKeyHash::operator()(const RasterKey& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.art);
    const int flags =
        (k.flip_x ? 1 : 0) | (k.flip_y ? 2 : 0) | (k.turned ? 4 : 0) | (k.outline ? 8 : 0);
    for (int v : {k.width, k.height, k.tile_w16, k.tile_h16, k.angle16, flags})
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

RasterCache::RasterCache(std::string asset_dir) : asset_dir_(std::move(asset_dir)) {
    std::vector<std::uint32_t> magenta(1, kPlaceholderColour);
    placeholder_ = Raster(1, 1, std::move(magenta));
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
            entry.raster = rasterize(*art, key);
            if (entry.raster.empty())
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s failed to render",
                            key.art.c_str());
        }
        // A failure is remembered too, so broken art is neither retried nor logged each frame.
        it = rasters_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.last_used = frame_;
    const Raster& r = it->second.raster;
    if (r.empty()) return {&placeholder_, 1, 1, true};
    return {&r, r.width(), r.height(), false};
}

bool RasterCache::steady(const RasterKey& key, std::uint64_t frames) {
    // Art drawn for the first time is taken as steady: most art appears at its final size.
    const bool first_sight = drawn_art_.insert(key.art).second;
    auto [it, added] = requested_.try_emplace(key, Streak{frame_, frame_});
    Streak& s = it->second;
    if (s.last + 1 < frame_) s.first = frame_; // a gap starts the streak again
    s.last = frame_;
    return first_sight || s.last - s.first + 1 >= frames;
}

CachedRaster RasterCache::upright(const std::string& art, const ArtBox& box) {
    RasterKey exact = key_of(art, box);
    if (rasters_.contains(exact) || steady(exact, kSteadyUpright))
        return find_or_make(std::move(exact));
    // Changing size: the nearest size step, with tiles scaled like the box to keep their count.
    const int w = raster_pixels(static_cast<float>(box.width));
    const int h = raster_pixels(static_cast<float>(box.height));
    const float sx = static_cast<float>(w) / static_cast<float>(box.width);
    const float sy = static_cast<float>(h) / static_cast<float>(box.height);
    return find_or_make(key_of(art, {w, h, box.tile_w * sx, box.tile_h * sy, box.outline}));
}

CachedRaster RasterCache::turned(const std::string& art, const ArtBox& box, float angle_cw_deg,
                                 bool flip_x, bool flip_y) {
    RasterKey key = key_of(art, box);
    key.turned = true;
    key.angle16 = sixteenths(std::remainder(angle_cw_deg, 360.0f));
    key.flip_x = flip_x;
    key.flip_y = flip_y;
    if (!rasters_.contains(key) && !steady(key, kSteadyTurned)) return {};
    const CachedRaster t = find_or_make(std::move(key));
    return t.placeholder ? CachedRaster{} : t;
}

void RasterCache::prepare(const std::vector<std::pair<std::string, ArtBox>>& wanted) {
    // One job per picture: a parsed SVG is drawn by one thread at a time.
    struct Job {
        std::string art;
        const SvgArt* parsed = nullptr;
        std::optional<SvgArt> loaded;
        std::string error;
        std::vector<RasterKey> keys;
        std::vector<Raster> rasters;
    };
    std::vector<Job> jobs;
    std::unordered_map<std::string, std::size_t> job_of;
    std::unordered_set<RasterKey, RasterKeyHash> seen;
    for (const auto& [art, box] : wanted) {
        if (drawn_art_.contains(art)) continue; // seen before: it settles frame by frame
        RasterKey key = key_of(art, box);
        if (rasters_.contains(key) || !seen.insert(key).second) continue;
        const auto known = art_.find(art);
        if (known != art_.end() && !known->second) continue; // failed before, and said so
        auto [at, added] = job_of.try_emplace(art, jobs.size());
        if (added) {
            jobs.push_back({art});
            if (known != art_.end()) jobs.back().parsed = &*known->second;
        }
        jobs[at->second].keys.push_back(std::move(key));
    }
#ifdef __EMSCRIPTEN__
    return; // no threads in a plain web build: drawing makes each as it goes
#endif
    if (jobs.size() < 2) return; // not worth a thread: drawing makes it as it goes

    // The biggest pictures first, so that no thread is left with a big one at the end.
    auto pixels_of = [](const Job& j) {
        long long n = 0;
        for (const RasterKey& k : j.keys)
            n += static_cast<long long>(k.width) * k.height;
        return n;
    };
    std::stable_sort(jobs.begin(), jobs.end(),
                     [&](const Job& a, const Job& b) { return pixels_of(a) > pixels_of(b); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& job = jobs[i];
            if (!job.parsed) {
                job.loaded = SvgArt::load(resolve_art_path(asset_dir_, job.art), job.error);
                if (!job.loaded) continue;
                job.parsed = &*job.loaded;
            }
            for (const RasterKey& key : job.keys)
                job.rasters.push_back(rasterize(*job.parsed, key));
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({jobs.size(), cores, 8}) - 1;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();

    for (Job& job : jobs) {
        drawn_art_.insert(job.art);
        if (!job.parsed) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s", job.error.c_str());
            art_.emplace(job.art, std::nullopt);
            continue;
        }
        if (job.loaded) art_.emplace(job.art, std::move(job.loaded));
        for (std::size_t k = 0; k < job.keys.size(); ++k) {
            if (job.rasters[k].empty())
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s failed to render",
                            job.art.c_str());
            rasters_.emplace(std::move(job.keys[k]), Entry{std::move(job.rasters[k]), frame_});
        }
    }
}

void RasterCache::next_frame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(rasters_,
                  [&](const auto& kv) { return frame_ - kv.second.last_used > kUnusedFrames; });
    std::erase_if(requested_,
                  [&](const auto& kv) { return frame_ - kv.second.last > kUnusedFrames; });
}

void RasterCache::clear() {
    rasters_.clear();
    requested_.clear();
    drawn_art_.clear();
}

} // namespace lm::sdl
