#pragma once
// A full-screen card between stages. show() does nothing unless an ad is loaded; a shown ad
// is used up, so load again for the next one.
#include "ads/ad_object.h"

namespace lm::ads {

class InterstitialAd : public detail::AdObject {
  public:
    InterstitialAd(Sdk& sdk, std::string_view unit_id)
        : AdObject(sdk, AdKind::Interstitial, unit_id, BannerSize::Standard,
                   BannerPosition::Bottom) {}

    using AdObject::is_loaded;

    Event<>& on_leaving_application() { return events().leaving_application; }
};

} // namespace lm::ads
