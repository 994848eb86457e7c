#pragma once
// Stage 1, loading the truck: one button, tapped four times, drives the crane; each clip's end
// brings the next thing (the truck backs in, then three loads land on it). Once the truck
// carries all three it drives off and "Next" swings in.
#include "core/script.h"

namespace lm {
class SpriteAnimator;
struct AnimationClip;
} // namespace lm

namespace lm::game {

class Scene1 final : public ScriptBehaviour<Scene1> {
  public:
    static constexpr std::string_view kType = "Scene1";
    static std::span<const Step> steps();

    int tap = 0;
    GameObject* TKeeper = nullptr; // the truck; the scene names it in the field "TKeeper"
    bool checking = false;         // the truck has started to drive off

    void configure(const FieldReader& fields) override;
    void awake() override;
    void start() override;
    void update() override;

    void clickDownC();
    // Outcomes of taps 1 to 4, run by the crane animator when its clip ends.
    void fn(SpriteAnimator&, const AnimationClip&);
    void fn2(SpriteAnimator&, const AnimationClip&);
    void fn3(SpriteAnimator&, const AnimationClip&);
    void fn4(SpriteAnimator&, const AnimationClip&);
    void Through();
    void com();
    void Prti();
    void clickDownN();

  private:
    void spin_tyres(float to_degrees, float seconds);
    void land(std::string_view load, float seconds, std::string then);

    std::string truck_name_ = "TKeeper";
};

} // namespace lm::game
