/*
 * Collects ad events under a lock and formats them as trace lines.
 */
#include "ads/ad_event_log.h"

#include <array>
#include <cstdio>
#include <utility>

namespace lm::ads {

namespace {
// Indexed by the enum's value, so the order must follow AdEventType: FailedToShow is 5 and gives
// "failed_to_show".
constexpr std::array<std::string_view, 11> kEventNames = {
    "created", "load_requested", "loaded",        "failed_to_load", "shown",    "failed_to_show",
    "clicked", "hidden",         "reward_earned", "closed",         "destroyed"};
} // namespace

std::string_view to_string(AdEventType type) { return kEventNames.at(static_cast<size_t>(type)); }

std::string to_string(const AdEvent& event) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", event.time);
    std::string line = time;
    line.append(" ").append(to_string(event.kind)).append(" ").append(event.unit);
    line.append(" ").append(to_string(event.type));
    if (!event.message.empty()) line.append(": ").append(event.message);
    return line;
}

void AdEventLog::add(AdEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<AdEvent> AdEventLog::drain() {
    std::lock_guard lock(mutex_);
    // Emptied under the same lock that add() takes, so an event goes out in exactly one drain.
    return std::exchange(events_, {});
}

} // namespace lm::ads
