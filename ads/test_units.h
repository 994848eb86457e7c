#pragma once
// The offline SDK's published test units, and how a load of any unit turns out.
#include "ads/offline_settings.h"
#include "ads/types.h"

#include <span>
#include <string>
#include <string_view>

namespace lm::ads {

struct TestUnit {
    std::string_view id;
    AdKind kind;
    UnitBehaviour::Mode mode;
};

inline constexpr std::string_view kNoFill = "No fill";

std::span<const TestUnit> test_units();

struct LoadOutcome {
    bool fills = false;
    std::string message; // why it failed
    double latency = 0;  // seconds from the load request to the result
};

// Overrides in `settings.units` first, then the built-in test units (which must be loaded
// as their own kind), else the unit is unknown.
LoadOutcome load_outcome(const OfflineSettings& settings, AdKind kind, std::string_view unit);

} // namespace lm::ads
