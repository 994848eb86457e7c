// The advertising calls a stage makes reach the kept instance; without one the step stops.
#include "core/ads_service.h"
#include "engine/core/fault.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

// Logs every call by name into one list, so a test can compare the order of the calls as well as
// their number.
class FakeAds final : public game::AdsService {
  public:
    std::vector<std::string> calls;
    void showBanner() override { calls.push_back("show banner"); }
    void HideBanner() override { calls.push_back("hide banner"); }
    void ShowInterstitial() override { calls.push_back("interstitial"); }
};

TEST_F(WorldFixture, WithoutAKeptInstanceTheCallStopsItsStepAndTheNextEventRuns) {
    // The instance is kept through a static call, outside any one engine, so the test clears it
    // first instead of relying on what ran before.
    game::AdsService::keep(nullptr);
    bool after = false;
    // The fault raised in ads() ends this lambda before the flag is set; guard() reports it to the
    // recorder and returns, so the next guard can run.
    engine.guard("tap", [&] {
        game::ads(engine).ShowInterstitial();
        after = true;
    });
    bool next = false;
    engine.guard("next", [&] { next = true; });
    EXPECT_FALSE(after) << "the rest of the step did not run";
    EXPECT_TRUE(next);
    ASSERT_EQ(rec.only("fault").size(), 1u);
    EXPECT_EQ(rec.only("fault")[0].rfind("fault the MobAdsNetwork instance in ", 0), 0u)
        << rec.only("fault")[0];
}

TEST_F(WorldFixture, TheCallsReachTheKeptInstanceUntilItIsCleared) {
    FakeAds fake;
    game::AdsService::keep(&fake);
    game::ads(engine).showBanner();
    game::ads(engine).HideBanner();
    game::ads(engine).ShowInterstitial();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"show banner", "hide banner", "interstitial"}));
    // The fake is a local held by address, so it must be cleared before the test returns. After
    // that ads() itself throws, before any method is reached, and the list stays at three.
    game::AdsService::keep(nullptr);
    EXPECT_THROW(game::ads(engine), Fault);
    EXPECT_EQ(fake.calls.size(), 3u);
}

} // namespace
} // namespace lm::testing
