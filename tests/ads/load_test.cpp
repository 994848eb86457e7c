/*
 * Checks when the result of a load arrives, what it says and in which order several results come.
 * A table sends one load per case through the same steps, looking just before the due time, at it
 * and well after; the remaining tests cover latencies taken from the settings and the order among
 * several ads. Results are recorded from the SDK thread, so the tests read them only after at()
 * has settled.
 */
#include "ads_fixture.h"

namespace lm::ads::testing {
namespace {

struct LoadCase {
    std::string name;
    AdKind kind;
    std::string unit;
    // Becomes settings.units. Most rows leave it empty; the others change how a test unit behaves
    // or make an extra unit known.
    std::map<std::string, UnitBehaviour, std::less<>> overrides;
    double due;        // when the result arrives, for a load at 0
    std::string event; // what arrives then
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadOutcomes : public OfflineAds, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOutcomes, ArriveOnceAtTheirDueTime) {
    const LoadCase& c = GetParam();
    OfflineSettings settings; // 0.3 s loads, 3 s for the slow units
    settings.units = c.overrides;
    start(settings);
    AnyAd ad(*sdk, c.kind, c.unit);
    // visit() passes the ad with its real type, so watch() can attach just the events that kind
    // has.
    ad.visit([&](auto& a) { events.watch(a); });
    ad.load();

    // For a due time of 0.3 this looks at 0.299.
    at(c.due - 0.001);
    EXPECT_TRUE(events.lines().empty());
    EXPECT_FALSE(ad.ready(*sdk));

    at(c.due);
    EXPECT_EQ(events.lines(), Lines{c.event});
    // For a banner, ready() means on screen, so the banner rows also check that a filled banner
    // appears without a call to show().
    EXPECT_EQ(ad.ready(*sdk), c.event == "loaded");

    // Ten more seconds must add nothing: a result delivered twice would make the count 2.
    at(c.due + 10);
    EXPECT_EQ(events.lines().size(), 1u);
}

using Overrides = std::map<std::string, UnitBehaviour, std::less<>>;

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores. In the override rows a unit that otherwise fills fails with its own message, an
// unknown unit starts to fill, and a slow unit brings its own 1.25 s in place of the 3 s from the
// settings.
INSTANTIATE_TEST_SUITE_P(
    OfflineAds, LoadOutcomes,
    ::testing::Values(
        LoadCase{"banner_fills", AdKind::Banner, "lm-test-banner", {}, 0.3, "loaded"},
        LoadCase{
            "interstitial_fills", AdKind::Interstitial, "lm-test-interstitial", {}, 0.3, "loaded"},
        LoadCase{"rewarded_fills", AdKind::Rewarded, "lm-test-rewarded", {}, 0.3, "loaded"},
        LoadCase{"banner_fails",
                 AdKind::Banner,
                 "lm-test-banner-fail",
                 {},
                 0.3,
                 "failed_to_load: No fill"},
        LoadCase{"interstitial_fails",
                 AdKind::Interstitial,
                 "lm-test-interstitial-fail",
                 {},
                 0.3,
                 "failed_to_load: No fill"},
        LoadCase{"rewarded_fails",
                 AdKind::Rewarded,
                 "lm-test-rewarded-fail",
                 {},
                 0.3,
                 "failed_to_load: No fill"},
        LoadCase{"interstitial_slow",
                 AdKind::Interstitial,
                 "lm-test-interstitial-slow",
                 {},
                 3.0,
                 "loaded"},
        LoadCase{"rewarded_slow", AdKind::Rewarded, "lm-test-rewarded-slow", {}, 3.0, "loaded"},
        LoadCase{"unknown_unit",
                 AdKind::Interstitial,
                 "nope",
                 {},
                 0.3,
                 "failed_to_load: Unknown ad unit: nope"},
        LoadCase{"unit_of_other_kind",
                 AdKind::Interstitial,
                 "lm-test-banner",
                 {},
                 0.3,
                 "failed_to_load: Ad unit lm-test-banner is a banner unit, not interstitial"},
        LoadCase{"override_fails_a_test_unit", AdKind::Interstitial, "lm-test-interstitial",
                 Overrides{{"lm-test-interstitial", UnitBehaviour::fail("Timeout")}}, 0.3,
                 "failed_to_load: Timeout"},
        LoadCase{"override_makes_unit_known", AdKind::Rewarded, "store-rewarded",
                 Overrides{{"store-rewarded", UnitBehaviour::fill()}}, 0.3, "loaded"},
        LoadCase{"override_slow", AdKind::Banner, "store-banner",
                 Overrides{{"store-banner", UnitBehaviour::slow(1.25)}}, 1.25, "loaded"}),
    [](const auto& info) { return info.param.name; });

TEST_F(OfflineAds, LoadLatencyComesFromTheSettings) {
    OfflineSettings settings;
    // Both values differ from the 0.3 s and 3 s used elsewhere, so a latency that ignored the
    // settings would fail here.
    settings.load_latency = 2;
    settings.slow_load_latency = 7;
    start(settings);
    InterstitialAd quick(*sdk, "lm-test-interstitial");
    InterstitialAd slow(*sdk, "lm-test-interstitial-slow");
    quick.load({});
    slow.load({});
    at(1.999);
    EXPECT_FALSE(quick.is_loaded());
    at(2);
    EXPECT_TRUE(quick.is_loaded());
    at(6.999);
    EXPECT_FALSE(slow.is_loaded());
    at(7);
    EXPECT_TRUE(slow.is_loaded());
}

TEST_F(OfflineAds, ResultsDueTogetherArriveInTheOrderTheLoadsWereMade) {
    start();
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    Lines expected;
    for (int i = 0; i < 20; ++i) {
        // Mix fills and failures so the order can't come from one kind of result.
        const std::string unit = i % 3 ? "lm-test-interstitial" : "lm-test-interstitial-fail";
        // The unique_ptr keeps each ad at one address while the vector grows.
        auto& ad = ads.emplace_back(std::make_unique<InterstitialAd>(*sdk, unit));
        const std::string tag = std::to_string(i);
        ad->on_loaded().attach([this, tag] { events.add(tag); });
        ad->on_failed_to_load().attach([this, tag](std::string) { events.add(tag); });
        expected.push_back(tag);
    }
    // All twenty loads are made at 0 and fall due at 0.3, so the due time alone can't order them
    // and the tie has to go to the earlier request.
    for (auto& ad : ads)
        ad->load({});
    at(0.3);
    EXPECT_EQ(events.lines(), expected);
}

TEST_F(OfflineAds, ResultsArriveInDueOrderNotRequestOrder) {
    start();
    InterstitialAd slow(*sdk, "lm-test-interstitial-slow");
    InterstitialAd quick(*sdk, "lm-test-interstitial");
    slow.on_loaded().attach([this] { events.add("slow"); });
    quick.on_loaded().attach([this] { events.add("quick"); });
    // Asked for first but due at 3, while the quick one is due at 0.3.
    slow.load({});
    quick.load({});
    at(5); // both due by now: the thread must still deliver the earlier one first
    EXPECT_EQ(events.lines(), (Lines{"quick", "slow"}));
}

} // namespace
} // namespace lm::ads::testing
