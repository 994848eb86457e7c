#pragma once
// Standing motions that steps put on the hint arrow and on buttons.
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <functional>
#include <string_view>

namespace lm {
class Engine;
}

namespace lm::game {

// Bobs its object 0.2 units down and back, for ever, reaching depth -3 at the low end.
class DownArrowEffect final : public Component {
  public:
    static constexpr std::string_view kType = "DownArrowEffect";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// Sways its object 0.2 units to the right and back.
class LeftArrowEffect final : public Component {
  public:
    static constexpr std::string_view kType = "LeftArrowEffect";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// A slow breathing of the object's width.
class ArrowEffect final : public Component {
  public:
    static constexpr std::string_view kType = "ArrowEffect";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// Rocks a button between its starting angle + 5 and -5 degrees. Each new one turns the button a
// further 5 degrees from wherever it stands first.
class ButtonEffect final : public Component {
  public:
    static constexpr std::string_view kType = "ButtonEffect";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// The pointer in the world at depth 0, as drags convert it (their screenPoint.z is 0).
Vec3 pointer_world(const Engine& engine);

// A general drag: the object follows the pointer at depth 0; others subscribe to its events.
class Drag final : public Component {
  public:
    static constexpr std::string_view kType = "Drag";
    std::string_view type_name() const override { return kType; }

    Vec3 screenPoint; // never assigned: its z is the screen depth of the pointer conversion
    Vec3 offset;
    std::function<void()> ActionDownEvent;
    std::function<void()> ActionMoveEvent;
    std::function<void()> ActionUpEvent;

    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;
};

} // namespace lm::game
