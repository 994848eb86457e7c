#pragma once
// A full-screen ad that grants a reward. Unlike an interstitial, a show() that can't happen
// is reported through on_failed_to_show().
#include "ads/ad_object.h"

namespace lm::ads {

class RewardedAd : public detail::AdObject {
  public:
    RewardedAd(Sdk& sdk, std::string_view unit_id)
        : AdObject(sdk, AdKind::Rewarded, unit_id, BannerSize::Standard, BannerPosition::Bottom) {}

    using AdObject::destroy;
    using AdObject::is_loaded;
    using AdObject::load;
    using AdObject::show;

    Event<>& on_loaded() { return events().loaded; }
    Event<std::string>& on_failed_to_load() { return events().failed_to_load; }
    Event<>& on_opening() { return events().opening; }
    Event<std::string>& on_failed_to_show() { return events().failed_to_show; }
    Event<Reward>& on_earned_reward() { return events().earned_reward; }
    Event<>& on_closed() { return events().closed; }
};

} // namespace lm::ads
