/*
 * Compares each frame's items with the last frame's to find what must be repainted. A frame runs
 * as begin, then add for each item in drawing order, then finish, which makes this frame's keys
 * and footprints the ones to compare with next. It also tracks the backdrop, the run of rearmost
 * items that have stayed unchanged long enough to be painted once and reused.
 */
#include "engine/render/frame_changes.h"

#include <algorithm>

#include "engine/render/view.h"

namespace lm {

void FrameChanges::begin(const RenderList& list, int w, int h, bool kept) {
    view_changed_ = !begun_ || w != w_ || h != h_ || list.camera != camera_ ||
                    list.sky_top != sky_top_ || list.sky_bottom != sky_bottom_ ||
                    list.ground != ground_;
    whole_ = !kept || view_changed_;
    begun_ = true;
    w_ = w;
    h_ = h;
    camera_ = list.camera;
    sky_top_ = list.sky_top;
    sky_bottom_ = list.sky_bottom;
    ground_ = list.ground;
    view_ = pixel_box(letterbox(w, h, list.camera.aspect));
    // Restarting these counts each frame gives the nth item without an id the same key as last
    // time.
    loose_sprites_ = loose_sparks_ = 0;
    now_keys_.clear();
    now_footprints_.clear();
    still_there_.assign(keys_.size(), false);
    latest_ = 0;
    any_matched_ = false;
    dirty_.clear();
}

// The top bits keep the two loose kinds apart: the third loose spark gets 0xC000000000000003, the
// third loose sprite 0x8000000000000003.
std::uint64_t FrameChanges::key(const DrawItem& item) {
    if (item.id != 0) return item.id;
    if (item.kind == DrawItem::Kind::Particle) return (std::uint64_t{3} << 62) | ++loose_sparks_;
    return (std::uint64_t{1} << 63) | ++loose_sprites_;
}

std::optional<std::size_t> FrameChanges::last_place(std::uint64_t key) const {
    const auto it = place_.find(key);
    if (it == place_.end()) return std::nullopt;
    return it->second;
}

// A moved footprint alone is not noticed, so same_paint must be false for an item that moved.
void FrameChanges::add(std::uint64_t key, bool same_paint, const PixelBox& footprint) {
    const auto it = place_.find(key);
    if (it == place_.end()) {
        dirty_.push_back(footprint);
        changed_at_[key] = frame_;
    } else {
        const std::size_t was = it->second;
        still_there_[was] = true;
        // If A, B, C becomes C, A, B, then C matches place 2 and both A and B fall behind it, so
        // those two are repainted.
        const bool reordered = any_matched_ && was < latest_;
        latest_ = std::max(latest_, was);
        any_matched_ = true;
        if (reordered || !same_paint) {
            dirty_.push_back(footprints_[was]);
            dirty_.push_back(footprint);
            changed_at_[key] = frame_;
        }
    }
    now_keys_.push_back(key);
    now_footprints_.push_back(footprint);
}

FrameChanges::Result FrameChanges::finish(bool backdrop) {
    // Removed items must be found before the swap, while keys_ still holds the last frame.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (!still_there_[i]) {
            dirty_.push_back(footprints_[i]);
            changed_at_.erase(keys_[i]);
        }
    keys_.swap(now_keys_);
    footprints_.swap(now_footprints_);
    place_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i)
        place_.emplace(keys_[i], i);
    ++frame_;

    Result out;
    // The backdrop still shows its items when none of them changed since it was painted.
    bool holds = backdrop && !view_changed_ && backdrop_ > 0 && backdrop_ <= keys_.size();
    for (std::size_t i = 0; holds && i < backdrop_; ++i)
        holds = keys_[i] == backdrop_keys_[i] && changed_at_[keys_[i]] < backdrop_at_;
    if (!holds) backdrop_ = 0;
    std::size_t settled = 0;
    // Stops at the first unsettled item, since anything above it cannot be painted beneath it.
    while (backdrop && settled < keys_.size()) {
        const auto it = changed_at_.find(keys_[settled]);
        if (it == changed_at_.end() || frame_ - it->second < kSettled) break;
        ++settled;
    }
    if (settled > backdrop_) {
        backdrop_ = settled;
        backdrop_keys_.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(settled));
        backdrop_at_ = frame_;
        out.backdrop_changed = true;
    }
    out.backdrop = backdrop_;
    out.whole = whole_;
    // Every item leaves the same pixels however it is clipped, so boxes need not hold whole
    // items.
    if (!whole_) out.boxes = repaint_boxes(dirty_, view_);
    return out;
}

} // namespace lm
