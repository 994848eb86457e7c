#pragma once
// Straight and premultiplied alpha, one pixel (0xAARRGGBB) at a time. Used on both sides of
// the art library: cairo draws premultiplied, Image holds straight alpha.
#include <algorithm>
#include <array>
#include <cstdint>

namespace lm::sdl {

// Each channel times alpha / 255, rounded to the nearest.
inline std::uint32_t premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto channel = [&](int shift) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        return ((c * a + 127) / 255) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

// The straight pixel back, from a table of every (alpha, channel) pair worked out once:
// dividing per pixel made rasterising the art a good part of the start-up.
inline std::uint32_t unpremultiply(std::uint32_t p) {
    struct Table {
        std::array<std::uint8_t, 256 * 256> by_alpha_channel{};
        Table() {
            for (std::uint32_t a = 1; a < 256; ++a)
                for (std::uint32_t c = 0; c < 256; ++c)
                    by_alpha_channel[a * 256 + c] = static_cast<std::uint8_t>(
                        std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
        }
    };
    static const Table table;
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    const std::uint8_t* row = table.by_alpha_channel.data() + a * 256;
    return (a << 24) | (std::uint32_t{row[(p >> 16) & 0xFF]} << 16) |
           (std::uint32_t{row[(p >> 8) & 0xFF]} << 8) | row[p & 0xFF];
}

} // namespace lm::sdl
