#pragma once
// Stage 4, the walls: six pieces fly in one after another to one supply spot and are dragged
// onto the house; then "Next" swings in.
#include "core/drag_frame.h"
#include "core/script.h"

namespace lm::game {

class Scene4 final : public ScriptBehaviour<Scene4> {
  public:
    static constexpr std::string_view kType = "Scene4";
    static std::span<const Step> steps();

    void start() override;
    void AddDrag1();
    void AddDrag2();
    void AddDrag3();
    void AddDrag4();
    void AddDrag5();
    void AddDrag6();
    void nextWall();
    void nextWall2();
    void nextWall3();
    void nextWall4();
    void nextWall5();
    void nxt();
    void clickDown1();

  private:
    void let_drag(std::string_view piece);
};

class Scene4Drag final : public DragComponent<Scene4Drag> {
  public:
    static constexpr std::string_view kType = "Scene4Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 6> kRules;
};

} // namespace lm::game
