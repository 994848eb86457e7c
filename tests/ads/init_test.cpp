#include "ads_fixture.h"

#include <atomic>

namespace lm::ads::testing {
namespace {

TEST_F(OfflineAds, InitCompletesOnceFromTheSdkThreadAfterItsLatency) {
    start(); // 0.5 s to initialise
    std::atomic<int> calls{0};
    std::atomic<std::thread::id> caller;
    sdk->initialize([&](const InitStatus& status) {
        EXPECT_TRUE(status.ready);
        caller = std::this_thread::get_id();
        ++calls;
    });

    at(0.49);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk->is_initialized());

    at(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk->is_initialized());
    EXPECT_EQ(caller.load(), sdk->thread_id());
    EXPECT_NE(caller.load(), std::this_thread::get_id());

    // Far past the latency, to catch a callback that is run a second time.
    at(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(OfflineAds, EveryInitCallerIsCompletedOnceEvenAfterTheSdkIsReady) {
    start();
    std::atomic<int> early{0}, second{0}, late{0};
    std::atomic<std::thread::id> late_caller;
    sdk->initialize([&](const InitStatus&) { ++early; });
    sdk->initialize([&](const InitStatus&) { ++second; });
    at(0.5);
    sdk->initialize([&](const InitStatus&) {
        late_caller = std::this_thread::get_id();
        ++late;
    });
    // This settles without moving the clock; the jump to 5 then gives a repeated call time to
    // show.
    at(0.5);
    at(5);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(late_caller.load(), sdk->thread_id());
}

// Offline there is no iOS background to pause in: the option, turned on before the SDK is
// ready as on a phone, is kept through initialisation and delays nothing the SDK delivers.
TEST_F(OfflineAds, PauseOnBackgroundIsKeptAndChangesNothingOffline) {
    start(); // 0.5 s to initialise, 0.3 s loads
    sdk->set_ios_app_pause_on_background(true);
    std::atomic<int> ready{0};
    sdk->initialize([&](const InitStatus&) { ++ready; });
    InterstitialAd ad(*sdk, "lm-test-interstitial");
    events.watch(ad);
    at(0.5);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(sdk->ios_app_pause_on_background());
    ad.load({});
    at(0.799);
    EXPECT_TRUE(events.lines().empty());
    at(0.8);
    EXPECT_EQ(events.lines(), Lines{"loaded"});
}

} // namespace
} // namespace lm::ads::testing
