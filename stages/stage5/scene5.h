#pragma once
// Stage 5, the concrete mixer: four buttons each bring one load (sand, gravel, cement, water);
// each load is dragged onto the mixer, tilts, pours for a while and leaves. The cement sack is
// opened first by tapping its top. Then the switch runs the mixer and "next" flies in.
#include "core/drag_frame.h"
#include "core/script.h"

namespace lm::game {

class Scene5 final : public ScriptBehaviour<Scene5> {
  public:
    static constexpr std::string_view kType = "Scene5";
    static std::span<const Step> steps();

    // The loads, the sack's top and the last button; the scene names each in the field of
    // the same name.
    GameObject* R1 = nullptr;
    GameObject* tub = nullptr;
    GameObject* cement = nullptr;
    GameObject* cb = nullptr;
    GameObject* buketL = nullptr;
    GameObject* next = nullptr;

    void configure(const FieldReader& fields) override;
    void awake() override;
    void start() override;

    // Called by the drag component on a drop.
    void move1();
    void move2();
    void move3();
    void move4();

    void downArrow(float pX, float pY);

    // The step names "play" and "stop" must not hide the cue helpers.
    using Script::play;
    using Script::stop;

  private:
    void clickDown1();
    void AddDrag();
    void tbP();
    void tb();
    void next1();
    void clickDown2();
    void AddDrag2();
    void tb2();
    void SSp();
    void next2();
    void clickDown3();
    void AddDrag3();
    void clickDowncB();
    void AddDrag4();
    void play1();
    void next3();
    void clickDownB();
    void AddDrag5();
    void play();
    void last();
    void Wlast();
    void clickDownWalv();
    void stop();
    void clickDownNext();

    void tilt(std::string_view load, float degrees, std::string then);
    void leave(GameObject& load, float delay, std::string then = {});
    void bring(GameObject& load, Vec2 to, std::string then);
    void let_drag(std::string_view load, Vec2 arrow);

    std::string names_[6] = {"R1", "tub", "cement", "cb", "buketL", "next"};
};

class Scene5Drag final : public DragComponent<Scene5Drag> {
  public:
    static constexpr std::string_view kType = "Scene5Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 4> kRules;
};

} // namespace lm::game
