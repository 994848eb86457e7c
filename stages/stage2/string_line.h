#pragma once
// The string a carrier leaves behind: a line from one peg towards the next that reaches as far
// as its carrier has come along that side, and never past the next peg. It sits on a child of
// the carrier that has a plain renderer whose pivot is the line's start (left, middle).
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string_view>

namespace lm::game {

// How far along the side from `from` to `to` a point lies, from 0 (at `from`) to 1 (at `to`).
float progress_along(Vec2 from, Vec2 to, Vec2 point);

class StringLine final : public Component {
  public:
    static constexpr std::string_view kType = "StringLine";
    std::string_view type_name() const override { return kType; }

    Vec2 from; // world points of the two pegs the string runs between
    Vec2 to;

    void configure(const FieldReader& fields) override;
    void start() override { update(); }
    void update() override;
};

} // namespace lm::game
