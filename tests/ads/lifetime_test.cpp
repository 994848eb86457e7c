#include "ads_fixture.h"

#include <atomic>
#include <chrono>

namespace lm::ads::testing {
namespace {

TEST_F(OfflineAds, ADetachedEventIsDroppedAndTheOthersStillArrive) {
    start();
    InterstitialAd ad(*sdk, "lm-test-interstitial");
    events.watch(ad);
    ad.load({});
    ad.on_loaded().detach(); // the result is already queued
    at(0.3);
    ad.on_opening().detach();
    ad.show();
    sdk->close_showing();
    at(1);
    EXPECT_EQ(events.lines(), Lines{"closed"});
    EXPECT_FALSE(ad.on_loaded().attached());
    EXPECT_TRUE(ad.on_closed().attached());
}

TEST_F(OfflineAds, AHandlerMayDetachItselfWhileItRuns) {
    start();
    int calls = 0; // only touched from the SDK thread, then read after settle()
    // An unknown unit, so each load fails.
    InterstitialAd unknown(*sdk, "nope");
    unknown.on_failed_to_load().attach([&](std::string) {
        ++calls;
        unknown.on_failed_to_load().detach();
    });
    unknown.load({});
    unknown.load({});
    at(0.3);
    EXPECT_EQ(calls, 1);
}

// Holds the SDK thread inside a handler, so events sent meanwhile queue up behind it.
class HoldSdkThread {
  public:
    HoldSdkThread(OfflineSdk& sdk, ManualClock& clock) : ad_(sdk, "lm-test-interstitial") {
        ad_.on_loaded().attach([flags = flags_] {
            flags->held = true;
            while (!flags->released)
                std::this_thread::yield();
        });
        ad_.load({});
        clock.advance_by(sdk.settings().load_latency);
        while (!flags_->held)
            std::this_thread::yield();
    }
    ~HoldSdkThread() { release(); }
    void release() { flags_->released = true; }

  private:
    struct Flags {
        std::atomic<bool> held{false}, released{false};
    };
    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    InterstitialAd ad_;
};

class DestroyedWithEventsQueued : public OfflineAds, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyedWithEventsQueued, NeverHearsThem) {
    const bool object_goes_away = GetParam(); // else destroy() on an object still alive
    start();
    auto counter = std::make_shared<std::atomic<int>>(0);
    auto ad = std::make_unique<RewardedAd>(*sdk, "lm-test-rewarded");
    // The handlers use memory that dies with the ad; delivering anything would read it
    // after it was freed (the sanitizer builds would say so) and count.
    auto scratch = std::make_unique<int>(0);
    auto count = [counter, p = scratch.get()](auto&&...) {
        ++*p;
        ++*counter;
    };
    ad->on_loaded().attach(count);
    ad->on_opening().attach(count);
    ad->on_earned_reward().attach(count);
    ad->on_closed().attach(count);
    ad->load({});
    at(0.3);
    EXPECT_EQ(*counter, 1);

    HoldSdkThread hold(*sdk, *clock);
    ad->show();
    sdk->close_showing(); // opening, reward and closed are all queued now
    ad->load({});         // and this one's result
    if (object_goes_away) {
        ad.reset();
    } else {
        ad->destroy();
        EXPECT_TRUE(ad->is_destroyed());
        EXPECT_FALSE(ad->is_loaded());
        ad->load({}); // does nothing after destroy
        ad->show();
    }
    scratch.reset();
    hold.release();
    at(5);
    EXPECT_EQ(*counter, 1);
    Lines lines;
    for (const std::string& line : trace())
        if (line.find("rewarded") != std::string::npos) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "0.600 rewarded lm-test-rewarded destroyed")
        << "nothing logged for it after destroy";
}

INSTANTIATE_TEST_SUITE_P(OfflineAds, DestroyedWithEventsQueued, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "object_destroyed" : "destroy_called";
                         });

TEST_F(OfflineAds, DestroyingTheShowingAdTakesTheCardDown) {
    start();
    auto ad = std::make_unique<InterstitialAd>(*sdk, "lm-test-interstitial");
    ad->load({});
    at(0.3);
    ad->show();
    EXPECT_TRUE(sdk->overlay().showing.has_value());
    ad.reset();
    EXPECT_FALSE(sdk->overlay().showing.has_value());
    sdk->close_showing();
    at(1);
}

TEST_F(OfflineAds, DestroyWaitsForAHandlerThatIsRunning) {
    start();
    InterstitialAd ad(*sdk, "lm-test-interstitial");
    // Shared, so a handler that outlived destroy() (the fault) still has valid flags.
    struct Flags {
        std::atomic<bool> entered{false}, destroying{false}, finished{false};
    };
    auto flags = std::make_shared<Flags>();
    ad.on_loaded().attach([flags] {
        flags->entered = true;
        while (!flags->destroying)
            std::this_thread::yield();
        // Give destroy() time to return early, were it going to.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        flags->finished = true;
    });
    ad.load({});
    clock->advance_to(0.3); // no settle: the handler runs while this thread goes on
    while (!flags->entered)
        std::this_thread::yield();
    flags->destroying = true;
    ad.destroy();
    EXPECT_TRUE(flags->finished);
}

TEST_F(OfflineAds, AdsOutlivingTheSdkBecomeInert) {
    start();
    auto banner = std::make_unique<BannerView>(*sdk, "lm-test-banner");
    auto inter = std::make_unique<InterstitialAd>(*sdk, "lm-test-interstitial");
    events.watch(*inter);
    inter->load({});
    sdk.reset(); // the load was still queued
    inter->load({});
    inter->show();
    banner->hide();
    EXPECT_FALSE(inter->is_loaded());
    inter.reset();
    banner.reset();
    EXPECT_TRUE(events.lines().empty());
}

} // namespace
} // namespace lm::ads::testing
