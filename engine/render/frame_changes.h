#pragma once
// What changed on the screen from one frame to the next, the one rule every backend that keeps
// its last frame paints by. An item is drawn from the same thing in both frames when it has
// the same key; it is painted again, where it was and where it is, when it is new, has gone,
// paints differently (the backend compares its own paints: only it knows which raster and
// pixels an item takes), or now comes after an item it used to come before. A new camera, sky,
// ground or output size, or an output that lost its pixels, paints everything.
//
// The items at the back of the drawing order that have stayed the same for a while form the
// backdrop: painted once, then copied wherever something over them changes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/render/repaint.h"

namespace lm {

class FrameChanges {
  public:
    // Frames an item must stay the same before it joins the backdrop: long enough that a part
    // pausing between two moves does not make it over and over.
    static constexpr std::uint64_t kSettled = 30;

    struct Result {
        bool whole = false;          // paint everything, the bars too
        std::vector<PixelBox> boxes; // else only these: disjoint, inside the view
        // The leading items the backdrop holds (0: there is none), and whether it is to be
        // painted again with them.
        std::size_t backdrop = 0;
        bool backdrop_changed = false;
    };

    // Starts a frame of the list on an output of w x h pixels. `kept` is false when the output
    // does not hold the last frame painted (a new surface, pixels lost, nothing kept).
    void begin(const RenderList& list, int w, int h, bool kept);
    // The item's key: its id, else its place among this frame's items of its kind that have
    // none. Call once per item, in drawing order.
    std::uint64_t key(const DrawItem& item);
    // Where the item with this key was in the last frame's drawing order, if it was there.
    std::optional<std::size_t> last_place(std::uint64_t key) const;
    // This frame's next item: whether it paints as it did in the last frame (when it was there)
    // and the pixels it may touch.
    void add(std::uint64_t key, bool same_paint, const PixelBox& footprint);
    // What to paint. `backdrop` false keeps none (a frame painted whole every time needs none).
    Result finish(bool backdrop = true);

  private:
    PixelBox view_;
    bool whole_ = false;
    bool view_changed_ = false; // camera, sky, ground or size: the backdrop goes too
    int w_ = 0, h_ = 0;
    ViewCamera camera_;
    Rgba sky_top_, sky_bottom_;
    std::vector<GroundBand> ground_;
    bool begun_ = false;

    std::uint64_t loose_sprites_ = 0, loose_sparks_ = 0;
    // The last frame's items, then this frame's as they are added.
    std::vector<std::uint64_t> keys_, now_keys_;
    std::vector<PixelBox> footprints_, now_footprints_;
    std::vector<bool> still_there_;
    std::unordered_map<std::uint64_t, std::size_t> place_; // key -> place in keys_
    std::unordered_map<std::uint64_t, std::uint64_t> changed_at_;
    std::size_t latest_ = 0; // the furthest last-frame place matched so far
    bool any_matched_ = false;
    std::vector<PixelBox> dirty_;
    std::uint64_t frame_ = 0;

    std::size_t backdrop_ = 0;
    std::vector<std::uint64_t> backdrop_keys_;
    std::uint64_t backdrop_at_ = 0; // the frame it was painted in
};

} // namespace lm
