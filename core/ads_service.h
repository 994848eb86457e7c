#pragma once
// What a stage asks of the advertising: show or hide the banner, show an interstitial. The
// advertising glue implements it and keeps one instance for the whole run; a step reaches that
// instance through ads(engine).
namespace lm {
class Engine;
}

namespace lm::game {

class AdsService {
  public:
    virtual void showBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;

    // The kept instance is set by the implementation that keeps itself, and cleared (nullptr)
    // when it goes.
    static void keep(AdsService* service);

  protected:
    ~AdsService() = default;
};

// The kept instance. A caller that finds none stops at that call: this throws the Fault that
// ends the running step.
AdsService& ads(Engine& engine);

} // namespace lm::game
