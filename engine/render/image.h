#pragma once
// A plain CPU-side picture: rasterised art on its way to the screen, or a captured frame.
#include <cstdint>
#include <vector>

namespace lm {

// 0xAARRGGBB with straight (not premultiplied) alpha, rows packed top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    Image() = default;
    Image(int w, int h) : width(w), height(h), argb(static_cast<std::size_t>(w) * h, 0) {}

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

inline std::uint8_t alpha_of(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }
inline std::uint8_t red_of(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 16); }
inline std::uint8_t green_of(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 8); }
inline std::uint8_t blue_of(std::uint32_t p) { return static_cast<std::uint8_t>(p); }

} // namespace lm
