#pragma once
// Stage 7, the roof by crane: the start button drives the crane in and brings four arrow
// buttons; holding one moves the hook towards that button's limit, letting go stops it. Once
// the carried roof is close enough to its place on the house it is set, the crane drives off
// and "Next" swings in.
#include "core/script.h"

namespace lm::game {

class Scene7 final : public ScriptBehaviour<Scene7> {
  public:
    static constexpr std::string_view kType = "Scene7";
    static std::span<const Step> steps();

    // Scene references, named in the scene's fields (defaults: the objects of the same name).
    GameObject* C = nullptr;   // the crane
    GameObject* btn = nullptr; // the start button
    GameObject* C3 = nullptr;  // the hook

    void configure(const FieldReader& fields) override;
    void awake() override;
    void start() override;
    void update() override;

    void clickDown();
    void BtnCome();
    void clickDown1();
    void clickDown2();
    void clickDown3();
    void clickDown4();
    void clickUp1();
    void clickUp2();
    void clickUp3();
    void clickUp4();
    void BtnOut();
    void clickDownNext();

  private:
    void steer(int button);
    void hold();

    bool check = false;
    std::string crane_name_ = "C", button_name_ = "btn", hook_name_ = "C3";
};

} // namespace lm::game
