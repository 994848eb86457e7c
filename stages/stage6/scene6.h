#pragma once
// Stage 6, the roof slab: a tap starts the machine, which pours a layer over the walls; the
// spreading tool is dragged onto it, turns, and the layer becomes the finished roof; then
// "next" comes in.
#include "core/drag_frame.h"
#include "core/script.h"

#include <string>

namespace lm::game {

class Scene6 final : public ScriptBehaviour<Scene6> {
  public:
    static constexpr std::string_view kType = "Scene6";
    static std::span<const Step> steps();

    // The objects the final tweens move; each names the scene object of the same name.
    std::string R1 = "R1", next = "next";

    void configure(const FieldReader& fields) override;
    void start() override;

    void roofBuild();
    void downArrow(float pX, float pY);

  private:
    // The cue and burst helpers share their names with two steps.
    using Script::play;
    using Script::stop;

    void clickDown();
    void stop();
    void next1();
    void spread();
    void play();
    void stopLast();
    void Last();
    void clickDownN();

    Sequence Animation();
    Sequence Animation2();
    Sequence A();

    void set_layer_size(float width);
    float layer_width() const;
};

class Scene6Drag final : public DragComponent<Scene6Drag> {
  public:
    static constexpr std::string_view kType = "Scene6Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 1> kRules;
};

} // namespace lm::game
