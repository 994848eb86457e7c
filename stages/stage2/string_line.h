#pragma once
// The string a carrier leaves behind: a line from one peg towards the next that reaches as far
// as its carrier has travelled along that side since the scene started, and never past the
// next peg. It sits on a child of the carrier that has a plain renderer whose pivot is the
// line's start (left, middle).
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string_view>

namespace lm::game {

// How much of the side from `from` to `to` a carrier that set off at `start` and stands at
// `now` has covered: its travel along the side's direction, from 0 to the side's length.
float covered(Vec2 from, Vec2 to, Vec2 start, Vec2 now);

class StringLine final : public Component {
  public:
    static constexpr std::string_view kType = "StringLine";
    std::string_view type_name() const override { return kType; }

    Vec2 from; // world points of the two pegs the string runs between
    Vec2 to;

    void configure(const FieldReader& fields) override;
    void start() override;
    void update() override;

  private:
    Vec2 carrier_start_;
};

} // namespace lm::game
