/*
 * Box arithmetic on half-open pixel ranges, and the sweep that turns overlapping dirty boxes into
 * disjoint ones. repaint_boxes() grows each box to the grain, clips it to the view, then cuts the
 * area into horizontal bands at the boxes' tops and bottoms. Spans are merged within a band, and
 * equal spans in bands that meet become one taller box.
 */
#include "engine/render/repaint.h"

#include <algorithm>

namespace lm {

namespace {

int floor_to(int v, int grain) {
    // Division truncates towards zero, so negatives are rounded by magnitude: with grain 16, -5
    // gives -16. ceil_to leans on this, taking 20 to 32.
    return v >= 0 ? v / grain * grain : -((-v + grain - 1) / grain * grain);
}
int ceil_to(int v, int grain) { return -floor_to(-v, grain); }

} // namespace

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    // An empty box would otherwise stretch the result to its corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlap(const PixelBox& a, const PixelBox& b) { return !intersect(a, b).empty(); }

bool contains(const PixelBox& outer, const PixelBox& inner) {
    return inner.empty() || (outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 &&
                             inner.y1 <= outer.y1);
}

std::vector<PixelBox> repaint_boxes(const std::vector<PixelBox>& dirty, const PixelBox& view,
                                    int grain) {
    grain = std::max(1, grain);
    std::vector<PixelBox> boxes;
    std::vector<int> edges; // every box's top and bottom
    for (const PixelBox& d : dirty) {
        const PixelBox g{floor_to(d.x0, grain), floor_to(d.y0, grain), ceil_to(d.x1, grain),
                         ceil_to(d.y1, grain)};
        // Tested on the box as given: an empty one from 5 to 5 would grow to 0 to 16.
        if (d.empty()) continue;
        if (const PixelBox b = intersect(g, view); !b.empty()) {
            boxes.push_back(b);
            edges.push_back(b.y0);
            edges.push_back(b.y1);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Band by band from the top: the spans the boxes cover in it, joined where they touch; a
    // span the band above had too carries its box on down.
    std::vector<PixelBox> out, open, next;
    std::vector<std::pair<int, int>> spans;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int y0 = edges[i], y1 = edges[i + 1];
        spans.clear();
        // No box starts or ends inside a band, so each one covers its full height or misses it.
        for (const PixelBox& b : boxes)
            if (b.y0 <= y0 && b.y1 >= y1) spans.emplace_back(b.x0, b.x1);
        std::sort(spans.begin(), spans.end());
        std::size_t n = 0;
        for (const auto& s : spans) {
            if (n > 0 && s.first <= spans[n - 1].second)
                spans[n - 1].second = std::max(spans[n - 1].second, s.second);
            else
                spans[n++] = s;
        }
        spans.resize(n);
        next.clear();
        for (const auto& span : spans) {
            const int x0 = span.first, x1 = span.second;
            auto same = std::find_if(open.begin(), open.end(), [&](const PixelBox& o) {
                return o.x0 == x0 && o.x1 == x1 && o.y1 == y0;
            });
            if (same != open.end()) {
                next.push_back({x0, same->y0, x1, y1});
                // Emptied so the loop below does not output it too; its taller copy is already in
                // `next`.
                same->x1 = same->x0; // taken on
            } else {
                next.push_back({x0, y0, x1, y1});
            }
        }
        for (const PixelBox& o : open)
            if (!o.empty()) out.push_back(o);
        std::swap(open, next);
    }
    // Boxes that reach the last band have no later band to close them.
    for (const PixelBox& o : open)
        if (!o.empty()) out.push_back(o);
    return out;
}

} // namespace lm
