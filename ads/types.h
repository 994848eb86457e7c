#pragma once
// Small value types shared by the SDK interface and the offline implementation.
#include <string>
#include <string_view>

namespace lm::ads {

enum class AdKind { Banner, Interstitial, Rewarded };

std::string_view to_string(AdKind kind);

// Smart banners span the screen width and pick their height from the screen size.
enum class BannerSize { Standard, Smart };
enum class BannerPosition { Top, Bottom };

struct Reward {
    std::string type = "reward";
    int amount = 1;
    bool operator==(const Reward&) const = default;
};

struct InitStatus {
    bool ready = true;
    std::string message;
};

} // namespace lm::ads
