#pragma once
// A banner strip. It appears as soon as a load has filled, unless hide() was called; the
// window draws it from OfflineSdk::overlay().
#include "ads/ad_object.h"

namespace lm::ads {

class BannerView : public detail::AdObject {
  public:
    BannerView(Sdk& sdk, std::string_view unit_id, BannerSize size = BannerSize::Smart,
               BannerPosition position = BannerPosition::Bottom)
        : AdObject(sdk, AdKind::Banner, unit_id, size, position) {}

    using AdObject::hide;

    // The player tapped the banner: opening, leaving application, then closed on return.
    Event<>& on_leaving_application() { return events().leaving_application; }
};

} // namespace lm::ads
