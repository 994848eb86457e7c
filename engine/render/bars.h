#pragma once
// The sky behind the picture and the bars beside it (or above and below it), the same in
// every backend. The bars carry the scene's own sky and ground on beyond the picture, darker
// away from it: nothing drawn in the picture, and no part waiting beside it, ever shows there.
#include <vector>

#include "engine/render/render_list.h"
#include "engine/render/view.h"

namespace lm {

// How much of its colour a bar keeps at its far edge.
inline constexpr float kBarShade = 0.55f;

// The sky's colour at `row` of its `rows` (0 at the top), from its top colour to its bottom.
Rgba sky_row(const Rgba& top, const Rgba& bottom, int row, int rows);

// One colour for the bars where one is all there is room for (the page around the canvas):
// the sky's top, darker.
Rgba bar_colour(const Rgba& sky_top);

// The output rows where the scene's ground bands start, in order, each within the view.
std::vector<int> ground_rows(const RenderList& list, const ViewTransform& t);

// The colour the bars carry on at output row y: the sky's row colour down to the first ground
// band, then each band's; the sky's top above the view, the bottom band's (else the sky's
// bottom) below it. `rows` as ground_rows() gives them.
Rgba carried_colour(const RenderList& list, const ViewRect& view, const std::vector<int>& rows,
                    int y);

// How much of that colour is left `d` pixels out from the picture in a bar `width` pixels
// across: all of it beside the picture, kBarShade at the far edge, in a straight line between
// (taken at the pixel's centre, as a canvas gradient is).
float bar_fade(int d, int width);

} // namespace lm
