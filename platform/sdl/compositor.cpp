#include "platform/sdl/compositor.h"

#include <algorithm>
#include <utility>

#include "engine/render/repaint.h"

namespace lm::sdl {

Compositor::Compositor(std::string asset_dir, std::string art_store, bool keep_frame)
    : cache_(asset_dir, std::move(art_store)), sparks_(std::move(asset_dir)),
      keep_frame_(keep_frame) {}

Compositor::~Compositor() {
    cache_.keep_new_rasters(); // a run of one frame keeps its art too, at the size it ended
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
    // A helper is woken for each share of the work big enough to pay for its waking: two
    // threads for a busy title, all of them for a whole big window.
    constexpr long long kShare = 256 * 1024;
    cache_.pool().run(
        bands.size(), [&](std::size_t i) { paint_layers(target, bands[i], from, to); }, {},
        static_cast<std::size_t>(area / kShare));
}

void Compositor::update_backdrop(const FrameChanges::Result& changes) {
    if (changes.backdrop == 0) {
        backdrop_pixels_.clear();
        backdrop_pixels_.shrink_to_fit();
        backdrop_ = {};
        backdrop_count_ = 0;
        return;
    }
    if (!changes.backdrop_changed) return;
    const int w = frame_.width, h = frame_.height;
    if (backdrop_.pixels == nullptr || backdrop_.width != w || backdrop_.height != h) {
        backdrop_pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                0xFF000000u);
        backdrop_ = {backdrop_pixels_.data(), w, h, w};
    }
    backdrop_count_ = 0; // paint_layers starts from the sky
    paint_boxes(backdrop_, {pixel_box(view_.view)}, 0, changes.backdrop);
    backdrop_count_ = changes.backdrop;
}

Painted Compositor::draw(const RenderList& list, int w, int h,
                         const std::function<std::optional<PaintTarget>()>& target) {
    // What the last draw made anew is written to disk now that it is on the screen, once the
    // window has held its size a while: a window being resized passes through a size a frame,
    // and no later start opens at those.
    if (frames_at_size_ >= kSizeHeldFrames) cache_.keep_new_rasters();
    cache_.next_frame();
    Painted out;
    if (w <= 0 || h <= 0) return out;
    if (w != cached_w_ || h != cached_h_) {
        cache_.clear(); // rasters were made for the old pixels-per-unit, kept or not
        sparks_.clear();
        cached_w_ = w;
        cached_h_ = h;
        frames_at_size_ = 0;
    }
    ++frames_at_size_;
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
    // A new sky paints everything, as a new view does.
    sky_.update(list.sky_top, list.sky_bottom, t.view);
    changes_.begin(list, w, h, to->holds_last && keep_frame_);

    std::vector<Plan> now;
    now.reserve(list.items.size());
    for (const DrawItem& item : list.items) {
        Plan plan = item.kind == DrawItem::Kind::Sprite
                        ? plan_sprite(item.sprite, t, cache_)
                        : plan_particle(item.particle, t, sparks_, cache_);
        const std::uint64_t key = changes_.key(item);
        const std::optional<std::size_t> was = changes_.last_place(key);
        changes_.add(key, was && plan == plans_[*was], plan.footprint);
        now.push_back(std::move(plan));
    }
    plans_ = std::move(now);
    const FrameChanges::Result changes = changes_.finish(keep_frame_);
    update_backdrop(changes);

    if (changes.whole) {
        paint_boxes(frame_, {pixel_box(t.view)}, backdrop_count_, plans_.size());
        sky_.paint_bars(frame_, list, t);
        out.all = true;
        out.pixels = static_cast<long long>(w) * h;
        return out;
    }
    out.boxes = changes.boxes;
    for (const PixelBox& b : out.boxes)
        out.pixels += b.area();
    paint_boxes(frame_, out.boxes, backdrop_count_, plans_.size());
    return out;
}

} // namespace lm::sdl
