#pragma once
// A sprite collection: named sprites, each an SVG picture with a size in world units, a pivot
// and, optionally, the box collider an object gets when it shows that sprite.
#include "engine/core/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

struct Box {
    Vec2 center; // relative to the pivot, world units at scale 1
    Vec2 size;
};

struct SpriteDef {
    std::string name;
    std::string art; // SVG path, relative to the asset folder
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f}; // 0..1 from the left and bottom edges
    std::optional<Box> collider;

    // The box that covers the sprite's picture, whatever its pivot.
    Box picture_box() const {
        return {{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}, size};
    }
};

struct SpriteCollection {
    std::string name;
    float pixels_per_unit = 100; // tiled-sprite dimensions are given in these pixels
    std::vector<SpriteDef> sprites;

    const SpriteDef* find(std::string_view sprite) const {
        for (const SpriteDef& s : sprites)
            if (s.name == sprite) return &s;
        return nullptr;
    }
};

} // namespace lm
