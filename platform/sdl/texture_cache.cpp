/*
 * Turns art paths and box sizes into SDL textures and keeps them under a RasterKey until they go
 * unused. upright and turned build a key and ask steady whether it has lasted long enough to earn
 * its own raster; if not, upright settles for a stepped size and turned returns an empty result.
 * find_or_make then looks the key up, or draws it from the parsed art held in art_. prepare fills
 * the same maps ahead of drawing, with several threads. Streaks and expiry are counted in frame_,
 * which next_frame advances.
 */
#include "platform/sdl/texture_cache.h"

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

// Keys hold tile sizes and angles as whole sixteenths, so floats that differ by a hair share one
// raster: 10.03 * 16 = 160.48 rounds to 160, which box_of turns back into 10.0.
int sixteenths(float v) { return static_cast<int>(std::lround(v * 16)); }

ArtBox box_of(const RasterKey& k) {
    return {k.width, k.height, k.tile_w16 / 16.0f, k.tile_h16 / 16.0f, k.outline};
}

RasterKey key_of(const std::string& art, const ArtBox& box) {
    RasterKey k{art, box.width, box.height};
    k.outline = box.outline;
    if (box.tiled()) {
        // At least one sixteenth, so that a tiny tile does not round to zero: 0.02 becomes 1, or
        // 0.0625 pixels.
        k.tile_w16 = std::max(1, sixteenths(box.tile_w));
        k.tile_h16 = std::max(1, sixteenths(box.tile_h));
    }
    return k;
}

Image rasterize_art(const SvgArt& art, const RasterKey& k) {
    if (!k.turned) return art.rasterize(box_of(k));
    // The raster is sized to the turned box, not the upright one: 100 x 40 at 90 degrees needs 40
    // x 100.
    const TurnedBox t = turn_box(k.width, k.height, k.angle16 / 16.0f, k.flip_x, k.flip_y);
    return art.rasterize(box_of(k), t.w, t.h, t.box_to_raster);
}

Image rasterize(const SvgArt& art, const RasterKey& k) {
    Image image = rasterize_art(art, k);
    if (!k.outline || image.empty()) return image;
    // The line width comes from the upright box, so it does not change with the angle: a 400 x 200
    // box gets 200 / 40 = 5 pixels however it is turned.
    return silhouette_edge(image, silhouette_line(k.width, k.height));
}

} // namespace

std::size_t RasterKeyHash::operator()(const RasterKey& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.art);
    const int flags =
        (k.flip_x ? 1 : 0) | (k.flip_y ? 2 : 0) | (k.turned ? 4 : 0) | (k.outline ? 8 : 0);
    // Each step mixes in the hash so far, so the order of the values counts and a 20 x 10 box does
    // not simply cancel out against a 10 x 20 one. A field that takes part in key equality but is
    // left out here would still work, with more collisions.
    for (int v : {k.width, k.height, k.tile_w16, k.tile_h16, k.angle16, flags})
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The caller owns the result and must destroy it. Returns null for an empty image or when SDL
// cannot create the texture, and callers store that null as a failure.
SDL_Texture* upload_texture(SDL_Renderer* renderer, const Image& image) {
    if (image.empty()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) return nullptr;
    // The pitch is in bytes: rows are packed, four bytes to a pixel.
    SDL_UpdateTexture(texture, nullptr, image.argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string asset_dir)
    : renderer_(renderer), asset_dir_(std::move(asset_dir)) {}

TextureCache::~TextureCache() {
    clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// Parses an art file on first request. A failed load is stored as nullopt, so later calls return
// null without reading the file or logging again.
const SvgArt* TextureCache::art_for(const std::string& art) {
    auto it = art_.find(art);
    if (it == art_.end()) {
        std::string error;
        auto loaded = SvgArt::load(resolve_art_path(asset_dir_, art), error);
        if (!loaded) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s", error.c_str());
        it = art_.emplace(art, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

SDL_Texture* TextureCache::placeholder() {
    if (!placeholder_) {
        Image magenta(1, 1);
        magenta.at(0, 0) = kPlaceholderColour;
        placeholder_ = upload_texture(renderer_, magenta);
        // Overrides the linear filter set by upload_texture, so the single pixel stretches to a
        // flat colour.
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

CachedTexture TextureCache::find_or_make(RasterKey key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Entry entry;
        if (const SvgArt* art = art_for(key.art)) {
            const Image image = rasterize(*art, key);
            if (image.empty())
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s failed to render",
                            key.art.c_str());
            entry = {upload_texture(renderer_, image), image.width, image.height, frame_};
        }
        // A failure is remembered too, so broken art is neither retried nor logged each frame.
        it = textures_.emplace(std::move(key), entry).first;
    }
    it->second.last_used = frame_;
    // Only the null texture is stored in the entry, not the placeholder itself, because next_frame
    // and clear destroy what entries hold while the placeholder is shared and lives until the
    // destructor.
    if (!it->second.texture) return {placeholder(), 1, 1, true};
    return {it->second.texture, it->second.width, it->second.height, false};
}

// Counts the consecutive frames in which a key was asked for. First asked in frame 10, it has a
// streak of 1; asked again in frame 11, 11 - 10 + 1 = 2, enough for kSteadyUpright. Asking twice
// in one frame adds nothing. If the next request comes in frame 13 instead, 10 + 1 < 13 restarts
// the streak at 1.
bool TextureCache::steady(const RasterKey& key, std::uint64_t frames) {
    // Art drawn for the first time is taken as steady: most art appears at its final size.
    const bool first_sight = drawn_art_.insert(key.art).second;
    auto [it, added] = requested_.try_emplace(key, Streak{frame_, frame_});
    Streak& s = it->second;
    if (s.last + 1 < frame_) s.first = frame_; // a gap starts the streak again
    s.last = frame_;
    return first_sight || s.last - s.first + 1 >= frames;
}

CachedTexture TextureCache::upright(const std::string& art, const ArtBox& box) {
    RasterKey exact = key_of(art, box);
    // The cache is checked first, so steady runs, and records the art as drawn, only while the
    // exact texture is missing.
    if (textures_.contains(exact) || steady(exact, kSteadyUpright))
        return find_or_make(std::move(exact));
    // Changing size: the nearest size step, with tiles scaled like the box to keep their count.
    const int w = raster_pixels(static_cast<float>(box.width));
    const int h = raster_pixels(static_cast<float>(box.height));
    // If a 100 pixel box steps to 128, sx is 1.28 and a 25 pixel tile becomes 32, so four tiles
    // still fit across.
    const float sx = static_cast<float>(w) / static_cast<float>(box.width);
    const float sy = static_cast<float>(h) / static_cast<float>(box.height);
    return find_or_make(key_of(art, {w, h, box.tile_w * sx, box.tile_h * sy, box.outline}));
}

CachedTexture TextureCache::turned(const std::string& art, const ArtBox& box, float angle_cw_deg,
                                   bool flip_x, bool flip_y) {
    RasterKey key = key_of(art, box);
    key.turned = true;
    // remainder folds the angle into -180 to 180, so whole turns share a raster: 450 and 90
    // degrees both give 1440, and 270 gives -1440.
    key.angle16 = sixteenths(std::remainder(angle_cw_deg, 360.0f));
    key.flip_x = flip_x;
    key.flip_y = flip_y;
    if (!textures_.contains(key) && !steady(key, kSteadyTurned)) return {};
    const CachedTexture t = find_or_make(std::move(key));
    // A failure comes back as an empty result rather than the placeholder, the same answer as for
    // a key that is not steady yet.
    return t.placeholder ? CachedTexture{} : t;
}

// Makes the textures for art not drawn before, ahead of its first use. It runs in three stages:
// group the wanted keys into jobs and create textures on the calling thread, draw the pixels on
// several threads, then join and store the results on the calling thread again. Within a job keys,
// targets and images are matched by index.
void TextureCache::prepare(const std::vector<std::pair<std::string, ArtBox>>& wanted) {
    // A texture locked for a worker to draw into.
    struct Target {
        SDL_Texture* texture = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        bool drawn = false;
    };
    // One job per picture: a parsed SVG is drawn by one thread at a time.
    struct Job {
        std::string art;
        const SvgArt* parsed = nullptr;
        std::optional<SvgArt> loaded;
        std::string error;
        std::vector<RasterKey> keys;
        std::vector<Image> images;   // outlines: made as pictures, then uploaded
        std::vector<Target> targets; // the rest: drawn straight into their textures
    };
    std::vector<Job> jobs;
    std::unordered_map<std::string, std::size_t> job_of;
    std::unordered_set<RasterKey, RasterKeyHash> seen;
    for (const auto& [art, box] : wanted) {
        if (drawn_art_.contains(art)) continue; // seen before: it settles frame by frame
        RasterKey key = key_of(art, box);
        if (textures_.contains(key) || !seen.insert(key).second) continue;
        const auto known = art_.find(art);
        if (known != art_.end() && !known->second) continue; // failed before, and said so
        auto [at, added] = job_of.try_emplace(art, jobs.size());
        if (added) {
            jobs.push_back({art});
            // Points into art_, which is not changed until the workers have been joined.
            if (known != art_.end()) jobs.back().parsed = &*known->second;
        }
        jobs[at->second].keys.push_back(std::move(key));
    }
#ifdef __EMSCRIPTEN__
    return; // no threads in a plain web build: drawing makes each as it goes
#endif
    if (jobs.size() < 2) return; // not worth a thread: drawing makes it as it goes

    // Textures are made here (SDL wants one thread); the workers only fill their pixels.
    for (Job& job : jobs)
        for (const RasterKey& key : job.keys) {
            Target t;
            if (!key.outline) {
                t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, key.width, key.height);
                const bool locked =
                    t.texture && SDL_LockTexture(t.texture, nullptr, &t.pixels, &t.pitch) == 0;
                // The pixels count as packed only if the pitch matches: a 100 pixel wide texture
                // must report 400 bytes.
                if (t.texture && (!locked || t.pitch != key.width * 4)) {
                    if (locked) SDL_UnlockTexture(t.texture);
                    SDL_DestroyTexture(t.texture); // padded rows: made as a picture instead
                    t = {};
                }
            }
            job.targets.push_back(t);
        }

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one thread, so a job's fields need no lock.
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& job = jobs[i];
            if (!job.parsed) {
                job.loaded = SvgArt::load(resolve_art_path(asset_dir_, job.art), job.error);
                if (!job.loaded) continue;
                job.parsed = &*job.loaded;
            }
            for (std::size_t k = 0; k < job.keys.size(); ++k) {
                Target& t = job.targets[k];
                if (t.texture) {
                    // A new texture's pixels start cleared, as cairo needs them.
                    t.drawn = job.parsed->rasterize_into(
                        box_of(job.keys[k]), static_cast<std::uint32_t*>(t.pixels), t.pitch);
                    // An empty image holds the place, so that images[k] still belongs to keys[k].
                    job.images.emplace_back();
                } else {
                    job.images.push_back(rasterize(*job.parsed, job.keys[k]));
                }
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence the minus one: five jobs on four cores start three
    // helpers. At least two jobs exist here, so the result cannot go below zero.
    const std::size_t helpers = std::min<std::size_t>({jobs.size(), cores, 8}) - 1;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    // jobs, art_ and the textures may be touched again only after every worker has finished.
    for (std::thread& t : threads)
        t.join();

    for (Job& job : jobs) {
        // From here on the art no longer counts as first seen, so a new size has to pass the
        // streak in steady.
        drawn_art_.insert(job.art);
        // Must come before the loop over keys: a job whose load failed has no images to index.
        if (!job.parsed) {
            for (Target& t : job.targets)
                if (t.texture) {
                    SDL_UnlockTexture(t.texture);
                    SDL_DestroyTexture(t.texture);
                }
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s", job.error.c_str());
            art_.emplace(job.art, std::nullopt);
            continue;
        }
        if (job.loaded) art_.emplace(job.art, std::move(job.loaded));
        for (std::size_t k = 0; k < job.keys.size(); ++k) {
            Target& t = job.targets[k];
            if (t.texture) {
                SDL_UnlockTexture(t.texture);
                if (t.drawn) {
                    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
                    const Entry entry{t.texture, job.keys[k].width, job.keys[k].height, frame_};
                    textures_.emplace(std::move(job.keys[k]), entry);
                    continue;
                }
                SDL_DestroyTexture(t.texture);
                job.images[k] = {};
            }
            const Image& image = job.images[k];
            if (image.empty())
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "art not drawn: %s failed to render",
                            job.art.c_str());
            // An empty image is stored as a null texture, which find_or_make answers with the
            // placeholder instead of drawing again.
            textures_.emplace(std::move(job.keys[k]), Entry{upload_texture(renderer_, image),
                                                            image.width, image.height, frame_});
        }
    }
}

void TextureCache::next_frame() {
    ++frame_;
    // Sweeping once in 60 frames means an entry goes 121 to 180 frames after its last use. Last
    // used in frame 10, it survives the sweep at 120 (110 frames) and goes at 180 (170 frames).
    if (frame_ % 60 != 0) return;
    std::erase_if(textures_, [&](const auto& kv) {
        if (frame_ - kv.second.last_used <= kUnusedFrames) return false;
        if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    std::erase_if(requested_,
                  [&](const auto& kv) { return frame_ - kv.second.last > kUnusedFrames; });
}

// Leaves art_ and the placeholder alone: parsed files are reused and failed ones stay failed.
// Emptying drawn_art_ lets art be taken as steady at first sight again, so it returns at its exact
// size.
void TextureCache::clear() {
    for (auto& [key, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    textures_.clear();
    requested_.clear();
    drawn_art_.clear();
}

} // namespace lm::sdl
