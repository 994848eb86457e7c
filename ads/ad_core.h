#pragma once
// The part of an ad object that outlives it: the SDK's queued work holds only weak
// references to it, so an ad destroyed with events still queued is simply skipped.
#include "ads/event.h"
#include "ads/types.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace lm::ads {

class Sdk;

namespace detail {

struct AdEvents {
    Event<> loaded;
    Event<std::string> failed_to_load;
    Event<> opening;
    Event<std::string> failed_to_show;
    Event<Reward> earned_reward;
    Event<> closed;
    Event<> leaving_application;
};

// Which slot a queued delivery is for.
enum class Callback {
    Loaded,
    FailedToLoad,
    Opening,
    FailedToShow,
    EarnedReward,
    Closed,
    LeavingApplication
};

struct AdCore {
    AdCore(Sdk* owner, std::uint64_t ad_id, AdKind ad_kind, std::string unit_id,
           BannerSize banner_size, BannerPosition banner_position)
        : sdk(owner), id(ad_id), kind(ad_kind), unit(std::move(unit_id)), size(banner_size),
          position(banner_position) {}

    // Cleared when the SDK goes away first; the ad's calls then do nothing.
    std::atomic<Sdk*> sdk;
    const std::uint64_t id;
    const AdKind kind;
    const std::string unit;
    const BannerSize size;
    const BannerPosition position;
    std::atomic<bool> loaded{false};
    std::atomic<bool> destroyed{false};
    AdEvents events;
};

// Runs the handler for `which`, unless the ad was destroyed. `message` is used by the
// failure callbacks, `reward` by EarnedReward.
void deliver(const AdCore& ad, Callback which, const std::string& message, const Reward& reward);

} // namespace detail
} // namespace lm::ads
