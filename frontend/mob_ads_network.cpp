// Placeholder until the advertising glue lands: the calls exist and do nothing.
#include "frontend/mob_ads_network.h"

#include "engine/core/fault.h"
#include "engine/engine.h"

namespace lm::game {

MobAdsNetwork* MobAdsNetwork::instance = nullptr;

void MobAdsNetwork::showBanner() {}
void MobAdsNetwork::HideBanner() {}
void MobAdsNetwork::ShowInterstitial() {}

MobAdsNetwork& ads(Engine& engine) {
    if (!MobAdsNetwork::instance) throw Fault("the MobAdsNetwork instance", engine.current_step());
    return *MobAdsNetwork::instance;
}

} // namespace lm::game
