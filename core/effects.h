#pragma once
// Standing motions: those that steps put on the hint arrow and on buttons, and those that
// scenes put on their objects (a pulse, a blink, a spin, a scroll, a wheel to turn, cracks).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/schedule/sequence.h"

#include <string>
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

// Rocks a button between its starting angle + 5 and -5 degrees. Each rocking turns the button a
// further 5 degrees from wherever it stands first.
class ButtonEffect final : public Component {
  public:
    static constexpr std::string_view kType = "ButtonEffect";
    std::string_view type_name() const override { return kType; }
    void start() override { rock(); }
    // Rocks it again, as a further effect's start would; a button readied over and over keeps
    // this one effect instead of gathering new ones.
    void rock();
};

// The pointer in the world at depth 0, as drags convert it.
Vec3 pointer_world(const Engine& engine);

// What the scene file must give an object that the finger moves: a collider, through which
// the finger takes it. "" when it has one; else the content error's words.
std::string needs_a_collider(bool has_collider);

// A general drag: the object follows the pointer at depth 0.
class Drag final : public Component {
  public:
    static constexpr std::string_view kType = "Drag";
    std::string_view type_name() const override { return kType; }

    Vec3 offset; // from the finger to the object, kept from the press

    std::string content_problem(std::string_view object, bool has_collider) const override;
    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;
};

// --- effects that scenes put on their objects; each starts with its object, no step calls it

// Pulses the object's size between its own and 1.1.
class ScaleBtnEffect final : public Component {
  public:
    static constexpr std::string_view kType = "ScaleBtnEffect";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// Shows and hides the object's sprite for random spells of 0 to 1 s each.
class BlinkEffect final : public Component {
  public:
    static constexpr std::string_view kType = "BlinkEffect";
    std::string_view type_name() const override { return kType; }
    float time = 0; // the length drawn for the current spell
    void start() override;

  private:
    Sequence blink();
};

// Flashes the object's sprite on and off, 0.2 s each.
class ReadyEffect final : public Component {
  public:
    static constexpr std::string_view kType = "ReadyEffect";
    std::string_view type_name() const override { return kType; }
    void start() override;

  private:
    Sequence flash();
};

// Spins the object clockwise for ever, 45 degrees a second.
class LoopRotate final : public Component {
  public:
    static constexpr std::string_view kType = "LoopRotate";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// Turns the object clockwise at 20 degrees a second, for about twelve minutes.
class Rotation final : public Component {
  public:
    static constexpr std::string_view kType = "Rotation";
    std::string_view type_name() const override { return kType; }
    void start() override;
};

// The finger turns the object about its centre, keeping the angle at which it took hold.
// Works in screen coordinates; the object needs a collider to be pressed.
class RotateAxix final : public Component {
  public:
    static constexpr std::string_view kType = "RotateAxix";
    std::string_view type_name() const override { return kType; }
    float baseAngle = 0; // degrees
    void configure(const FieldReader& f) override;
    std::string content_problem(std::string_view object, bool has_collider) const override;
    void on_pointer_down() override;
    void on_pointer_drag() override;

  private:
    float pointer_angle() const; // of the pointer about the object's centre, degrees
};

// Scrolls the texture of the object's shared material (speed in texture widths a second) and
// starts the scene's particle bursts "collision" and "partical1". The material is shared, so
// the offset it found is put back when the component is disabled.
class bgScrollling final : public Component {
  public:
    static constexpr std::string_view kType = "bgScrollling";
    std::string_view type_name() const override { return kType; }
    float speed = 0;
    Vec2 savedOffset;
    void configure(const FieldReader& f) override;
    void start() override;
    void update() override;
    void on_disable() override;

  private:
    std::string material_;
};

// Moves the object at a constant velocity in its own axes: speed x direction units a second.
class ScrollScript final : public Component {
  public:
    static constexpr std::string_view kType = "ScrollScript";
    std::string_view type_name() const override { return kType; }
    Vec2 speed{3, 0};
    Vec2 direction{-1, 0};
    void configure(const FieldReader& f) override;
    void update() override;
};

// Slides the object left from where it started and jumps back every tileSizeZ units, so a
// picture that repeats every tileSizeZ units scrolls without end.
class Done_BGScroller final : public Component {
  public:
    static constexpr std::string_view kType = "Done_BGScroller";
    std::string_view type_name() const override { return kType; }
    float scrollSpeed = 0;
    float tileSizeZ = 0;
    Vec3 startPosition;
    void configure(const FieldReader& f) override;
    void start() override;
    void update() override;
};

// Whatever enters the object's trigger area is destroyed; a crack ("crack1" ... "crack11")
// bursts into its own crack particles as it goes.
class CollisionScript final : public Component {
  public:
    static constexpr std::string_view kType = "CollisionScript";
    std::string_view type_name() const override { return kType; }
    void on_trigger_enter(GameObject& other) override;
};

} // namespace lm::game
