#pragma once
// The game's settings of this run: the ad unit identifiers, the game's store identifier and the
// address of its store page. The front end reads them from the settings file and the command line
// and sets them once at start-up; the glue and the scenes that open the store page read them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm::game {

// A placeholder until the game has a store listing; set "StorePage" for a release.
inline constexpr std::string_view kDefaultStorePage = "https://example.org/little-mason";

struct GameSettings {
    std::optional<std::string> banner_id;                     // "BannerID"
    std::optional<std::string> rewarded_video_id;             // "RewardedVideoId"
    std::optional<std::string> package_name;                  // "PackageName"
    std::optional<std::vector<std::string>> interstitial_ids; // "InterstitialIds"
    std::optional<std::string> store_page;                    // "StorePage"

    std::string store_page_or_default() const {
        return store_page ? *store_page : std::string(kDefaultStorePage);
    }
    bool operator==(const GameSettings&) const = default;
};

// The settings of this run, set once at start-up; defaults until then.
const GameSettings& settings();
void use_settings(GameSettings settings);

} // namespace lm::game
