// Many loads, shows and handler changes from the main thread while the SDK thread delivers,
// so the sanitizer build has real concurrency to look at. Bounded: a few thousand steps.
#include "ads/main_thread_queue.h"

#include "ads_fixture.h"

#include <atomic>

namespace lm::ads::testing {
namespace {

// Ads sit in optional slots so that emplace can destroy one and build its successor in the same
// place. Index i picks slot i / 2, in inter when i is odd and in rewarded when it is even, so kAds
// has to be even: 12 gives six slots of each.
struct Pool {
    static constexpr int kAds = 12;
    std::optional<InterstitialAd> inter[kAds / 2];
    std::optional<RewardedAd> rewarded[kAds / 2];
};

// Success and failure raise the same counter, so a load is counted whichever way it ends. The
// handler keeps a reference, so results must outlive whatever is still attached or queued.
template <class Ad> void attach_all(Ad& ad, MainThreadQueue& queue, std::atomic<int>& results) {
    auto result = [&results](auto&&...) { ++results; };
    ad.on_loaded().attach(on_main(queue, result));
    ad.on_failed_to_load().attach(on_main(queue, result));
    ad.on_opening().attach(on_main(queue, [] {}));
    ad.on_closed().attach(on_main(queue, [] {}));
}

void churn(OfflineSdk& sdk, const std::function<void(int)>& tick) {
    // The queue and the counter are declared before the pool, so the ads are destroyed first,
    // while what their handlers refer to still exists.
    MainThreadQueue queue;
    std::atomic<int> results{0};
    Pool pool;
    const std::thread::id main_thread = std::this_thread::get_id();
    std::atomic<int> off_main{0};
    auto make = [&](int i) {
        // Indexes divisible by 3 get the failing unit: 3 and 9 here, 0 and 6 among the rewarded
        // ads.
        if (i % 2) {
            auto& ad = pool.inter[i / 2].emplace(sdk, i % 3 ? "lm-test-interstitial"
                                                            : "lm-test-interstitial-fail");
            attach_all(ad, queue, results);
            ad.on_closed().attach(on_main(queue, [&] {
                if (std::this_thread::get_id() != main_thread) ++off_main;
            }));
        } else {
            auto& ad = pool.rewarded[i / 2].emplace(sdk, i % 3 ? "lm-test-rewarded"
                                                               : "lm-test-rewarded-fail");
            attach_all(ad, queue, results);
        }
    };
    for (int i = 0; i < Pool::kAds; ++i)
        make(i);

    const AdRequest request = AdRequestBuilder().add_extra("npa", "1").build();
    for (int step = 0; step < 3000; ++step) {
        const int i = step % Pool::kAds;
        if (i % 2) {
            InterstitialAd& ad = *pool.inter[i / 2];
            ad.load(request);
            if (step % 5 == 0) ad.show();
            if (step % 11 == 0) ad.on_loaded().detach();
        } else {
            RewardedAd& ad = *pool.rewarded[i / 2];
            ad.load(request);
            if (step % 7 == 0) ad.show();
        }
        if (step % 13 == 0) sdk.close_showing();
        // 97 is 8 * 12 + 1, so each rebuild lands on the next slot: step 0 rebuilds ad 0, step 97
        // ad 1, step 194 ad 2.
        if (step % 97 == 0) make(i); // destroys the old one, maybe with results queued
        if (step % 3 == 0) tick(step);
        if (step % 4 == 0) queue.drain();
        (void)sdk.overlay();
        (void)sdk.drain_events();
    }
    // On the manual clock the last tick was step 2997, so with 2 ms latency the last loads fall
    // due at 2.999 s, and 3 s covers them. Settle goes before drain, which can only run results
    // already delivered.
    tick(3000);
    sdk.settle();
    queue.drain();
    EXPECT_EQ(off_main, 0);
    EXPECT_EQ(sdk.requests().size(), 3000u);

    // Once it is calm again, every load gets exactly one answer.
    for (int i = 0; i < Pool::kAds; ++i)
        make(i);
    // Counting restarts here, on fresh ads and a drained queue, because detached handlers and
    // destroyed ads leave the earlier total unpredictable.
    results = 0;
    for (auto& ad : pool.inter)
        ad->load(request);
    for (auto& ad : pool.rewarded)
        ad->load(request);
    tick(4000);
    sdk.settle();
    queue.drain();
    EXPECT_EQ(results, Pool::kAds);
}

// A step stands for 1 ms, but churn ticks on every third one, so the clock jumps 3 ms at a time,
// more than the load latency.
TEST(AdsStress, ManualClockAdvancedWhileTheSdkThreadDelivers) {
    OfflineSettings settings;
    settings.load_latency = 0.002;
    settings.auto_close_after = 0.005;
    auto clock = std::make_shared<ManualClock>();
    OfflineSdk sdk(settings, clock);
    churn(sdk, [&](int step) { clock->advance_to(step * 0.001); });
}

// Time passes by itself here, so the tick does nothing.
TEST(AdsStress, RealClockWithNoLatency) {
    OfflineSettings settings;
    settings.init_latency = 0;
    settings.load_latency = 0;
    settings.auto_close_after = 0.0001;
    OfflineSdk sdk(settings);
    sdk.initialize([](const InitStatus&) {});
    churn(sdk, [](int) {});
}

} // namespace
} // namespace lm::ads::testing
