/*
 * Turns the dirty parts of a frame into disjoint boxes to paint again. Dirty boxes are clipped to
 * the view and joined where they overlap, then grown around the inexact footprints they touch, and
 * both steps repeat until a pass grows nothing. That ends because boxes only grow within the view
 * and their number never rises.
 */
#include "platform/sdl/repaint.h"

#include <algorithm>

namespace lm::sdl {

namespace {

// Past this many boxes the per-box passes cost more than the pixels they save.
constexpr std::size_t kMostBoxes = 24;

// Joins overlapping boxes until none overlap; true if any were joined.
bool join_overlapping(std::vector<PixelBox>& boxes) {
    bool joined_any = false;
    for (bool joined = true; joined;) {
        joined = false;
        // The search starts over after each join, since the larger box may now reach one already
        // passed: with spans 0-4, 6-10 and 3-7, joining the first and third gives 0-7, which then
        // meets 6-10.
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (overlap(boxes[i], boxes[j])) {
                    boxes[i] = unite(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = joined_any = true;
                    break;
                }
    }
    return joined_any;
}

} // namespace

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    // Boxes that lie apart give x1 < x0 or y1 < y0, which empty() also catches; boxes that only
    // share an edge give zero width or height, so they do not overlap.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    // An empty box's corners must not count, or a default box would stretch the result to pixel 0,
    // 0.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlap(const PixelBox& a, const PixelBox& b) { return !intersect(a, b).empty(); }

bool contains(const PixelBox& outer, const PixelBox& inner) {
    return inner.empty() || (outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 &&
                             inner.y1 <= outer.y1);
}

std::vector<PixelBox> repaint_boxes(const std::vector<PixelBox>& dirty,
                                    const std::vector<Footprint>& drawn, const PixelBox& view) {
    std::vector<PixelBox> boxes;
    for (const PixelBox& d : dirty)
        if (const PixelBox b = intersect(d, view); !b.empty()) boxes.push_back(b);
    if (boxes.empty()) return boxes;
    for (bool grown = true; grown;) {
        join_overlapping(boxes);
        // Done before the footprints are looked at, so that the single box is grown around them
        // too.
        if (boxes.size() > kMostBoxes) {
            PixelBox all;
            for (const PixelBox& b : boxes)
                all = unite(all, b);
            boxes.assign(1, all);
        }
        grown = false;
        for (const Footprint& f : drawn) {
            if (f.exact) continue;
            const PixelBox whole = intersect(f.box, view);
            for (PixelBox& b : boxes)
                if (overlap(b, whole) && !contains(b, whole)) {
                    // The grown box may now overlap another box or a footprint already passed,
                    // hence another round.
                    b = unite(b, whole);
                    grown = true;
                }
        }
    }
    return boxes;
}

} // namespace lm::sdl
