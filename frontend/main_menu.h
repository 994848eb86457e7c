#pragma once
// The title scene (build index 0): sets up the display, starts the ads and the title music,
// bounces the title, and offers play (a loading bar, then an interstitial and stage 1), the
// store page, the privacy panel, and an exit dialog on the back key.
//
// States: idle (check, buttons on) -> exit dialog / privacy panel / loading (check off,
// buttons off). `no` and `CloseBtn` go back to idle; the full bar leaves for stage 1.
#include "core/script.h"

#include <string>

namespace lm::game {

class MainMenu final : public ScriptBehaviour<MainMenu> {
  public:
    static constexpr std::string_view kType = "MainMenu";
    static std::span<const Step> steps();

    // The bar's full width and its growth, in world units and units per second.
    static constexpr float kFullBar = 9.6f;
    static constexpr float kBarSpeed = 1.5f;

    GameObject* Policy = nullptr;     // the privacy panel, hidden until asked for
    GameObject* CloseBtns = nullptr;  // its close button, shown and hidden with it
    bool check = false;               // the back key may open the exit dialog
    bool isOk = false;                // play was pressed: the bar is filling
    GameObject* FillingBar = nullptr; // a SpriteRenderer whose drawn width grows
    GameObject* LoadingBg = nullptr;  // the bar's background, hidden until play

    void configure(const FieldReader& fields) override; // the four objects' names
    void awake() override;
    void start() override;
    void update() override;

    void clickDown1();
    void clickDown2();
    void PrivacyPolicy();
    void CloseBtn();
    void yes();
    void no();

  private:
    // "play", "RateUs" (touch buttons) and "PrivacyPolicies" (a user-interface button).
    void enable_main_buttons(bool on) const;
    // A scene-object field; a Fault (the step stops) when the scene did not give it.
    GameObject& field(GameObject* o, const std::string& name) const;
    static void show(GameObject& o, bool on) { o.set_active(on); }

    std::string policy_name_ = "Policy";
    std::string close_name_ = "CloseBtns";
    std::string bar_name_ = "FillingBar";
    std::string bar_bg_name_ = "LoadingBg";
};

} // namespace lm::game
