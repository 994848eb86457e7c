/*
 * Decides how loading an ad unit turns out: whether it fills, the failure message and the delay. A
 * unit is looked up first in the settings' overrides, then in a fixed table of test units. Both
 * routes end in one conversion from a behaviour to an outcome, so an override and a test unit with
 * the same behaviour give the same result.
 */
#include "ads/test_units.h"

#include <algorithm>
#include <array>

namespace lm::ads {

namespace {

using Mode = UnitBehaviour::Mode;

constexpr std::array<TestUnit, 9> kTestUnits = {{
    {"lm-test-banner", AdKind::Banner, Mode::Fill},
    {"lm-test-banner-fail", AdKind::Banner, Mode::Fail},
    {"lm-test-banner-slow", AdKind::Banner, Mode::Slow},
    {"lm-test-interstitial", AdKind::Interstitial, Mode::Fill},
    {"lm-test-interstitial-fail", AdKind::Interstitial, Mode::Fail},
    {"lm-test-interstitial-slow", AdKind::Interstitial, Mode::Slow},
    {"lm-test-rewarded", AdKind::Rewarded, Mode::Fill},
    {"lm-test-rewarded-fail", AdKind::Rewarded, Mode::Fail},
    {"lm-test-rewarded-slow", AdKind::Rewarded, Mode::Slow},
}};

// A slow unit still fills; only its delay differs, and that comes from the behaviour instead of
// the settings' load_latency.
LoadOutcome from_behaviour(const OfflineSettings& settings, const UnitBehaviour& behaviour) {
    switch (behaviour.mode) {
    case Mode::Fill:
        return {true, {}, settings.load_latency};
    case Mode::Fail:
        return {false, behaviour.message, settings.load_latency};
    case Mode::Slow:
        return {true, {}, behaviour.latency};
    }
    // Reached only for a value outside the three modes: a failed load with no message and no
    // delay.
    return {};
}

// Loading lm-test-banner as a rewarded ad gives "Ad unit lm-test-banner is a banner unit, not
// rewarded".
std::string wrong_kind(std::string_view unit, AdKind unit_kind, AdKind asked) {
    std::string message = "Ad unit ";
    message.append(unit).append(" is a ").append(to_string(unit_kind)).append(" unit, not ");
    message.append(to_string(asked));
    return message;
}

} // namespace

std::span<const TestUnit> test_units() { return kTestUnits; }

LoadOutcome load_outcome(const OfflineSettings& settings, AdKind kind, std::string_view unit) {
    // An override returns before the kind check below, so it applies to whatever kind is asked
    // for.
    if (auto it = settings.units.find(unit); it != settings.units.end())
        return from_behaviour(settings, it->second);

    auto test = std::find_if(kTestUnits.begin(), kTestUnits.end(),
                             [&](const TestUnit& t) { return t.id == unit; });
    if (test == kTestUnits.end())
        return {false, "Unknown ad unit: " + std::string(unit), settings.load_latency};
    if (test->kind != kind)
        return {false, wrong_kind(unit, test->kind, kind), settings.load_latency};

    // Indexed by the mode's numeric value, so the entries must stay in the order of Mode's
    // enumerators.
    const UnitBehaviour behaviours[] = {UnitBehaviour::fill(),
                                        UnitBehaviour::fail(std::string(kNoFill)),
                                        UnitBehaviour::slow(settings.slow_load_latency)};
    return from_behaviour(settings, behaviours[static_cast<size_t>(test->mode)]);
}

} // namespace lm::ads
