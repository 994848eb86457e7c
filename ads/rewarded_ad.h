#pragma once
// A full-screen ad that grants a reward. Unlike an interstitial, a show() that can't happen
// is reported through on_failed_to_show().
#include "ads/ad_object.h"

namespace lm::ads {

class RewardedAd : public detail::AdObject {
  public:
    RewardedAd(Sdk& sdk, std::string_view unit_id)
        : AdObject(sdk, AdKind::Rewarded, unit_id, BannerSize::Standard, BannerPosition::Bottom) {}

    using AdObject::is_loaded;

    Event<std::string>& on_failed_to_show() { return events().failed_to_show; }
    Event<Reward>& on_earned_reward() { return events().earned_reward; }
};

} // namespace lm::ads
