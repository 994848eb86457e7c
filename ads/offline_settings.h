#pragma once
// How the offline SDK behaves. The defaults suit the window; headless runs usually set
// auto_close_after so a shown ad closes by itself.
#include "ads/types.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace lm::ads {

struct UnitBehaviour {
    enum class Mode { Fill, Fail, Slow };
    Mode mode = Mode::Fill;
    std::string message; // Fail: the failure message
    double latency = 0;  // Slow: seconds the load takes, instead of the usual load latency

    static UnitBehaviour fill() { return {}; }
    static UnitBehaviour fail(std::string message) { return {Mode::Fail, std::move(message), 0}; }
    static UnitBehaviour slow(double latency) { return {Mode::Slow, {}, latency}; }
};

struct OfflineSettings {
    double init_latency = 0.5;      // seconds until initialize() completes
    double load_latency = 0.3;      // seconds until a load fills or fails
    double slow_load_latency = 3.0; // the built-in "-slow" test units
    double auto_close_after = 0;    // seconds a full-screen ad stays up; 0 = the player closes it
    bool reward_on_close = true;    // a rewarded ad earns its reward when it closes
    Reward reward;                  // what a rewarded ad grants
    // By unit id; wins over the built-in test units and makes any other id known.
    std::map<std::string, UnitBehaviour, std::less<>> units;
};

} // namespace lm::ads
