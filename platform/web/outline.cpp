// The "place goes here" outline of a part, for the page's script: the silhouette the window
// uses too, over a raster the browser drew, so both show the same line.
#include "engine/render/silhouette.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>

extern "C" EMSCRIPTEN_KEEPALIVE void lm_web_outline(std::uint8_t* rgba, int w, int h) {
    if (!rgba || w <= 0 || h <= 0) return;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    lm::Image picture(w, h);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        picture.argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                          (std::uint32_t{p[1]} << 8) | p[2];
    }
    const lm::Image edge = lm::silhouette_edge(picture, lm::silhouette_line(w, h));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = edge.argb[i];
        std::uint8_t* p = rgba + i * 4;
        p[0] = lm::red_of(c);
        p[1] = lm::green_of(c);
        p[2] = lm::blue_of(c);
        p[3] = lm::alpha_of(c);
    }
}
