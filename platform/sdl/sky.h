#pragma once
// The sky behind every scene (a gradient from top to bottom of the view) and the bars beside
// or above and below the view, painted by the window by the rule every backend follows
// (engine/render/bars.h).
#include <cstdint>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/render/view.h"
#include "platform/sdl/paint.h"

namespace lm::sdl {

class Sky {
  public:
    // Makes the sky again for the view's size and the colours; true when it had to (what was
    // painted with the old one is no longer right).
    bool update(const Rgba& top, const Rgba& bottom, const ViewRect& view);
    // The sky inside `box` (and inside the view).
    void paint(const Frame& target, const PixelBox& box, const ViewRect& view) const;
    // What the view leaves of the frame: left and right, or above and below.
    void paint_bars(const Frame& target, const RenderList& list, const ViewTransform& t) const;
    void clear();

  private:
    std::vector<std::uint32_t> rows_; // one colour per row of the view
    int w_ = -1, h_ = -1;
    Rgba top_, bottom_;
};

} // namespace lm::sdl
