#pragma once
// The window's painting, without the window: a RenderList planned item by item and painted
// onto a plain Frame. Where the frame is kept from one draw to the next, only the places whose
// plans changed are painted again, over a backdrop of the settled items at the back, so it
// can be tested on frames of our own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/frame_changes.h"
#include "engine/render/render_list.h"
#include "engine/render/view.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/paint_plan.h"
#include "platform/sdl/raster_cache.h"
#include "platform/sdl/sky.h"
#include "platform/sdl/spark_rasters.h"

namespace lm::sdl {

// Where a draw paints: a frame, and whether it still holds the last frame painted into it.
struct PaintTarget {
    Frame frame;
    bool holds_last = false;
};

// What a draw painted.
struct Painted {
    bool all = false;            // the whole frame, bars included
    std::vector<PixelBox> boxes; // else only these (none when nothing changed)
    long long pixels = 0;
};

class Compositor {
  public:
    // `keep_frame` false paints every frame whole. The rest as RasterCache takes them.
    Compositor(std::string asset_dir, std::string art_store, bool keep_frame);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Paints the list for an output of w x h pixels. `target` is called once, while art new
    // to the cache is drawn on other threads; a target of another size, or none, is left
    // unpainted (the output was resized just now: the next draw paints it).
    Painted draw(const RenderList& list, int w, int h,
                 const std::function<std::optional<PaintTarget>()>& target);

    // The camera of the last list drawn, for input that arrives before the next.
    const ViewCamera& camera() const { return camera_; }

    RasterCache& cache() { return cache_; }

  private:
    void paint_layers(const Frame& target, const PixelBox& box, std::size_t from,
                      std::size_t to) const;
    void paint_boxes(const Frame& target, const std::vector<PixelBox>& boxes, std::size_t from,
                     std::size_t to);
    void update_backdrop(const FrameChanges::Result& changes);

    RasterCache cache_;
    SparkRasters sparks_;
    Sky sky_;
    const bool keep_frame_;
    Frame frame_; // the target of the draw under way

    int cached_w_ = 0, cached_h_ = 0; // output size the rasters were made for
    // Draws at that size so far. Half a second at 60 frames a second: longer than a live
    // resize stays at one size, shorter than anyone looks at a window before closing it.
    static constexpr int kSizeHeldFrames = 30;
    int frames_at_size_ = 0;
    ViewCamera camera_;
    ViewTransform view_;
    FrameChanges changes_;
    std::vector<Plan> plans_; // the last frame's, in drawing order

    // The settled items at the back of the drawing order, painted once over the sky into a
    // frame of the output's size. Painting a place again copies it and paints the rest over
    // it, where blending each settled layer again cost a few times as much.
    std::vector<std::uint32_t> backdrop_pixels_;
    Frame backdrop_;
    std::size_t backdrop_count_ = 0; // leading plans it holds; 0 when there is none
};

} // namespace lm::sdl
