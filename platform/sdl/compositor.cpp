#include "platform/sdl/compositor.h"

#include <algorithm>
#include <utility>

#include "engine/render/repaint.h"

namespace lm::sdl {

namespace {

// Frames a plan must stay the same before it joins the backdrop: long enough that a part
// pausing between two moves does not make it over and over.
constexpr std::uint64_t kSettled = 30;

bool same_camera(const ViewCamera& a, const ViewCamera& b) {
    return a.center_x == b.center_x && a.center_y == b.center_y && a.half_height == b.half_height &&
           a.aspect == b.aspect;
}

// Items drawn from the same thing in two frames share a key: the engine's id, else their
// place among the items of their kind that have none.
std::uint64_t key_of(const DrawItem& item, std::uint64_t& loose_sprites,
                     std::uint64_t& loose_sparks) {
    if (item.id != 0) return item.id;
    if (item.kind == DrawItem::Kind::Particle) return (std::uint64_t{3} << 62) | ++loose_sparks;
    return (std::uint64_t{1} << 63) | ++loose_sprites;
}

PixelBox box_of(const ViewRect& v) { return {v.x, v.y, v.x + v.w, v.y + v.h}; }

} // namespace

Compositor::Compositor(std::string asset_dir, std::string art_store, bool keep_frame)
    : cache_(std::move(asset_dir), std::move(art_store)), keep_frame_(keep_frame) {}

Compositor::~Compositor() {
    cache_.keep_new_rasters(); // a run of one frame keeps its art too
}

// Paints [from, to) into the box of `target`, over the sky, or over the backdrop when it
// holds every plan before `from`.
void Compositor::paint_layers(const Frame& target, const PixelBox& box, std::size_t from,
                              std::size_t to) const {
    if (from > 0 && backdrop_count_ > 0) {
        copy_box(target, backdrop_, box);
    } else {
        from = 0;
        sky_.paint(target, box, view_.view);
    }
    for (std::size_t i = from; i < to; ++i) {
        const Plan& plan = plans_[i];
        if (plan.kind != Plan::Kind::None && overlap(plan.footprint, box))
            run_plan(plan, target, box);
    }
}

// Boxes of pixels to paint [from, to) into: big ones are cut into bands of rows and painted on
// the art threads as well, since a pixel comes out the same whatever clips it.
void Compositor::paint_boxes(const Frame& target, const std::vector<PixelBox>& boxes,
                             std::size_t from, std::size_t to) {
    constexpr long long kBandPixels = 96 * 1024;
    long long area = 0;
    for (const PixelBox& b : boxes)
        area += b.area();
    if (area < 4 * kBandPixels) { // waking the threads costs more than they save
        for (const PixelBox& b : boxes)
            paint_layers(target, b, from, to);
        return;
    }
    std::vector<PixelBox> bands;
    const long long most = static_cast<long long>(cache_.pool().helpers()) + 1;
    for (const PixelBox& b : boxes) {
        const long long n = std::clamp<long long>(b.area() / kBandPixels, 1, most * 2);
        const int rows = b.y1 - b.y0;
        for (long long i = 0; i < n; ++i) {
            PixelBox band = b;
            band.y0 = b.y0 + static_cast<int>(rows * i / n);
            band.y1 = b.y0 + static_cast<int>(rows * (i + 1) / n);
            if (!band.empty()) bands.push_back(band);
        }
    }
    cache_.pool().run(bands.size(),
                      [&](std::size_t i) { paint_layers(target, bands[i], from, to); });
}

void Compositor::drop_backdrop() {
    backdrop_pixels_.clear();
    backdrop_pixels_.shrink_to_fit();
    backdrop_ = {};
    backdrop_count_ = 0;
    backdrop_plans_.clear();
    backdrop_keys_.clear();
}

// The backdrop still shows its plans as they are now.
bool Compositor::backdrop_holds() const {
    if (backdrop_count_ == 0 || backdrop_count_ > plans_.size()) return false;
    for (std::size_t i = 0; i < backdrop_count_; ++i)
        if (keys_[i] != backdrop_keys_[i] || plans_[i] != backdrop_plans_[i]) return false;
    return true;
}

void Compositor::update_backdrop() {
    if (!backdrop_holds()) backdrop_count_ = 0;
    std::size_t settled = 0;
    while (settled < plans_.size()) {
        const auto it = changed_at_.find(keys_[settled]);
        if (it == changed_at_.end() || frame_no_ - it->second < kSettled) break;
        ++settled;
    }
    if (settled == 0 || settled <= backdrop_count_) return;
    const int w = frame_.width, h = frame_.height;
    if (backdrop_.pixels == nullptr || backdrop_.width != w || backdrop_.height != h) {
        backdrop_pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                0xFF000000u);
        backdrop_ = {backdrop_pixels_.data(), w, h, w};
    }
    backdrop_count_ = 0; // paint_layers starts from the sky
    paint_boxes(backdrop_, {box_of(view_.view)}, 0, settled);
    backdrop_count_ = settled;
    backdrop_plans_.assign(plans_.begin(), plans_.begin() + static_cast<std::ptrdiff_t>(settled));
    backdrop_keys_.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(settled));
}

Painted Compositor::draw(const RenderList& list, int w, int h,
                         const std::function<std::optional<PaintTarget>()>& target) {
    // What the last draw made anew is written to disk now that it is on the screen.
    cache_.keep_new_rasters();
    cache_.next_frame();
    Painted out;
    if (w <= 0 || h <= 0) return out;
    if (w != cached_w_ || h != cached_h_) {
        cache_.clear(); // rasters were made for the old pixels-per-unit
        sparks_.clear();
        cached_w_ = w;
        cached_h_ = h;
    }
    camera_ = list.camera;
    view_ = make_view_transform(list.camera, w, h);
    const ViewTransform& t = view_;
    // Getting a new window surface takes a few milliseconds on a big window (SDL clears it):
    // meanwhile the art comes up on the other threads.
    std::optional<PaintTarget> to;
    cache_.prepare(wanted_art(list, t), [&] { to = target(); });
    if (!to || !to->frame.pixels) return out;
    if (to->frame.width != w || to->frame.height != h) return out;
    frame_ = to->frame;
    bool whole = !to->holds_last || !keep_frame_ || !same_camera(camera_, painted_camera_);
    painted_camera_ = camera_;
    const bool sky_changed = sky_.update(list.sky_top, list.sky_bottom, t.view);
    if (sky_changed) whole = true;

    std::vector<Plan> now;
    std::vector<std::uint64_t> now_keys;
    now.reserve(list.items.size());
    now_keys.reserve(list.items.size());
    std::vector<PixelBox> dirty;
    std::vector<bool> still_there(plans_.size(), false);
    std::uint64_t loose_sprites = 0, loose_sparks = 0;
    std::size_t latest = 0;
    bool any_matched = false;
    for (const DrawItem& item : list.items) {
        Plan plan = item.kind == DrawItem::Kind::Sprite
                        ? plan_sprite(item.sprite, t, cache_)
                        : plan_particle(item.particle, t, sparks_, cache_, frame_no_ == 0);
        const std::uint64_t key = key_of(item, loose_sprites, loose_sparks);
        const auto it = index_of_.find(key);
        if (it == index_of_.end()) {
            dirty.push_back(plan.footprint);
            changed_at_[key] = frame_no_;
        } else {
            const std::size_t was = it->second;
            const Plan& old = plans_[was];
            still_there[was] = true;
            const bool reordered = any_matched && was < latest;
            latest = std::max(latest, was);
            any_matched = true;
            if (item.changed || reordered || plan != old) {
                dirty.push_back(old.footprint);
                dirty.push_back(plan.footprint);
                changed_at_[key] = frame_no_;
            }
        }
        now.push_back(std::move(plan));
        now_keys.push_back(key);
    }
    for (std::size_t i = 0; i < plans_.size(); ++i)
        if (!still_there[i]) {
            dirty.push_back(plans_[i].footprint);
            changed_at_.erase(keys_[i]);
        }

    plans_ = std::move(now);
    keys_ = std::move(now_keys);
    index_of_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i)
        index_of_.emplace(keys_[i], i);
    ++frame_no_;
    if (backdrop_count_ > 0 && (w != backdrop_w_ || h != backdrop_h_ ||
                                !same_camera(camera_, backdrop_camera_) || sky_changed))
        drop_backdrop();
    if (keep_frame_) {
        update_backdrop();
        backdrop_w_ = w;
        backdrop_h_ = h;
        backdrop_camera_ = camera_;
    }

    const PixelBox view = box_of(t.view);
    if (whole) {
        paint_boxes(frame_, {view}, backdrop_count_, plans_.size());
        sky_.paint_bars(frame_, t.view);
        out.all = true;
        out.pixels = static_cast<long long>(w) * h;
        return out;
    }
    // Every plan leaves the same pixels however it is clipped, so boxes need not hold whole
    // items.
    out.boxes = repaint_boxes(dirty, view);
    for (const PixelBox& b : out.boxes)
        out.pixels += b.area();
    paint_boxes(frame_, out.boxes, backdrop_count_, plans_.size());
    return out;
}

} // namespace lm::sdl
