#pragma once
// Stage 8, the upper floor and the roof by crane: three wall pieces fly in one after another and
// are dragged onto the slab; then the start button drives the crane in, the arrow buttons steer
// its hook (held: it moves, let go: it stops), and once the carried roof is close enough to its
// place it is set, the arrow buttons are switched off, the crane drives off and "Next" swings in.
#include "core/drag_frame.h"
#include "core/script.h"

namespace lm::game {

class Scene8 final : public ScriptBehaviour<Scene8> {
  public:
    static constexpr std::string_view kType = "Scene8";
    static std::span<const Step> steps();

    GameObject* Crane3 = nullptr; // the hook; the scene names it in the field "Crane3"

    void configure(const FieldReader& fields) override;
    void awake() override;
    void start() override;
    void update() override;

    void AddDrag1();
    void AddDrag2();
    void AddDrag3();
    void UpperW2();
    void UpperW3();
    void KCome();
    void clickDown();
    void K2Come();
    void clickDown1();
    void clickDown2();
    void clickDown3();
    void clickdown4();
    void clickUp1();
    void clickUp2();
    void clickUp3();
    void clickUp4();
    void BtnOut();
    void clickDownNext();

  private:
    void let_drag(std::string_view piece);
    void steer(int button);
    void hold();

    bool check = false;
    std::string hook_name_ = "Crane3";
};

class Scene8Drag final : public DragComponent<Scene8Drag> {
  public:
    static constexpr std::string_view kType = "Scene8Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 3> kRules;
};

} // namespace lm::game
