#pragma once
// A part that is dropped more than once loses its box collider at every drop; this keeps it
// pressable for the next placement. Whenever its object has no box collider at a frame's update,
// it gets one again: the current sprite's collider data, or else the box the object had when
// the keeper started. The new collider only makes the part pressable; a press on a part that
// carries no drag component does nothing.
#include "engine/content/sprite_collection.h"
#include "engine/core/component.h"

#include <optional>
#include <string_view>

namespace lm::game {

class ColliderKeeper final : public Component {
  public:
    static constexpr std::string_view kType = "ColliderKeeper";
    std::string_view type_name() const override { return kType; }

    void start() override;
    void update() override;

  private:
    std::optional<Box> first_box_;
};

} // namespace lm::game
