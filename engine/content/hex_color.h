/*
 * Turns a content-file colour string into four channel floats in 0..1, giving nothing for a wrong
 * length, prefix or digit.
 */
#pragma once
// Colours written as "#rrggbb" or "#rrggbbaa" in content files.
#include "engine/core/math.h"

#include <optional>
#include <string_view>

namespace lm {

inline std::optional<Color> parse_hex_color(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha stays at 1 when the string has only six digits.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i) {
        const int hi = digit(s[1 + 2 * i]), lo = digit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" is 8 * 16 + 0 = 128, which gives about 0.502.
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

} // namespace lm
