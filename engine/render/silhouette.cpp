#include "engine/render/silhouette.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lm {

namespace {

constexpr std::uint8_t kSolid = 128; // alpha from which a pixel belongs to the shape
constexpr std::uint32_t kLine = 0xFFFFFFFFu;
constexpr std::uint32_t kWash = 0x59FFFFFFu; // about a third opaque

// Per pixel: is every pixel within `r` (a square) inside the shape? Two passes of a running
// count of outside pixels, rows then columns, so the cost does not grow with r squared.
std::vector<std::uint8_t> eroded(const std::vector<std::uint8_t>& inside, int w, int h, int r) {
    std::vector<std::uint8_t> rows(inside.size(), 0), out(inside.size(), 0);
    std::vector<int> prefix(static_cast<std::size_t>(std::max(w, h)) + 1);
    auto outside_in = [&](int lo, int hi, int n) {
        lo = std::max(lo, 0);
        hi = std::min(hi, n - 1);
        return prefix[static_cast<std::size_t>(hi) + 1] - prefix[static_cast<std::size_t>(lo)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            prefix[static_cast<std::size_t>(x) + 1] =
                prefix[static_cast<std::size_t>(x)] +
                (inside[static_cast<std::size_t>(y) * w + x] ? 0 : 1);
        for (int x = 0; x < w; ++x) {
            const bool near_edge = x - r < 0 || x + r >= w;
            rows[static_cast<std::size_t>(y) * w + x] =
                !near_edge && outside_in(x - r, x + r, w) == 0;
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            prefix[static_cast<std::size_t>(y) + 1] =
                prefix[static_cast<std::size_t>(y)] +
                (rows[static_cast<std::size_t>(y) * w + x] ? 0 : 1);
        for (int y = 0; y < h; ++y) {
            const bool near_edge = y - r < 0 || y + r >= h;
            out[static_cast<std::size_t>(y) * w + x] =
                !near_edge && outside_in(y - r, y + r, h) == 0;
        }
    }
    return out;
}

} // namespace

Image silhouette_edge(const Image& picture, int line) {
    Image out(picture.width, picture.height);
    if (picture.empty()) return out;
    const int w = picture.width, h = picture.height;
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < inside.size(); ++i)
        inside[i] = alpha_of(picture.argb[i]) >= kSolid;
    const std::vector<std::uint8_t> core = eroded(inside, w, h, std::max(1, line));
    for (std::size_t i = 0; i < inside.size(); ++i)
        if (inside[i]) out.argb[i] = core[i] ? kWash : kLine;
    return out;
}

int silhouette_line(int width, int height) {
    return std::clamp(std::min(width, height) / 40, 2, 6);
}

} // namespace lm
