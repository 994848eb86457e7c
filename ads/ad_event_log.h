#pragma once
// The ad lines of the game's trace. Both threads append; the main thread drains.
#include "ads/types.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lm::ads {

enum class AdEventType {
    Created,
    LoadRequested,
    Loaded,
    FailedToLoad,
    Shown,
    FailedToShow,
    Clicked,
    Hidden,
    RewardEarned,
    Closed,
    Destroyed
};

std::string_view to_string(AdEventType type);

struct AdEvent {
    double time = 0; // seconds on the SDK's clock when it happened (or was due)
    AdEventType type = AdEventType::Created;
    AdKind kind = AdKind::Banner;
    std::string unit;
    std::string message; // why a load or show failed
    bool operator==(const AdEvent&) const = default;
};

// One trace line, e.g. "0.800 interstitial lm-test-interstitial-fail failed_to_load: No fill".
std::string to_string(const AdEvent& event);

class AdEventLog {
  public:
    void add(AdEvent event);
    // Everything added since the last drain, oldest first.
    std::vector<AdEvent> drain();

  private:
    std::mutex mutex_;
    std::vector<AdEvent> events_;
};

} // namespace lm::ads
