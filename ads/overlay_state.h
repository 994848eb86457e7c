#pragma once
// What the window draws for the offline SDK: the banner strip and the full-screen card.
// A snapshot, taken by the main thread each frame.
#include "ads/types.h"

#include <optional>
#include <string>

namespace lm::ads {

struct OverlayState {
    bool banner_visible = false;
    std::string banner_unit;
    BannerSize banner_size = BannerSize::Smart;
    BannerPosition banner_position = BannerPosition::Bottom;

    // Interstitial or Rewarded while a full-screen card is up.
    std::optional<AdKind> showing;
    std::string showing_unit;
    double showing_since = 0; // seconds on the SDK's clock

    bool operator==(const OverlayState&) const = default;
};

} // namespace lm::ads
