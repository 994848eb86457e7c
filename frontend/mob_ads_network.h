#pragma once
// The game's only link to the advertising SDK. One instance lives for the whole run; scenes
// reach it through MobAdsNetwork::instance.
#include "engine/core/component.h"

#include <string_view>

namespace lm {
class Engine;
}

namespace lm::game {

class MobAdsNetwork : public Component {
  public:
    static constexpr std::string_view kType = "MobAdsNetwork";
    std::string_view type_name() const override { return kType; }

    static MobAdsNetwork* instance;

    void showBanner();
    void HideBanner();
    void ShowInterstitial();
};

// The kept instance. A caller that finds none stops at that call: this throws the Fault that
// ends the running step.
MobAdsNetwork& ads(Engine& engine);

} // namespace lm::game
