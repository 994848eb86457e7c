/*
 * Checks the queue that carries calls from the SDK thread to the thread that drains it: post()
 * only stores a job, and drain() runs the waiting jobs in order and returns how many ran. The
 * first tests use the queue alone, the last two wrap ad handlers with on_main() and let the test
 * thread play the main thread.
 */
#include "ads/main_thread_queue.h"

#include "ads_fixture.h"

#include <atomic>

namespace lm::ads::testing {
namespace {

TEST(MainThreadQueue, DrainRunsWhatWasPostedInOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    for (int i = 0; i < 50; ++i)
        queue.post([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(queue.pending(), 50u);
    EXPECT_TRUE(ran.empty()) << "posting runs nothing";
    EXPECT_EQ(queue.drain(), 50u);
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[i] = i;
    EXPECT_EQ(ran, expected);
    // The first drain took the jobs out, so nothing is left to run twice.
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueue, JobsPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    // Posts itself again on each run, so a drain that went on until the queue was empty would
    // never return.
    std::function<void()> again = [&] {
        ++runs;
        queue.post(again);
    };
    queue.post(again);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, KeepsEachPostersOrderAcrossThreads) {
    MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    // One list per poster. The jobs run only inside drain() on this thread, so the lists need no
    // lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    // Drain while they post, as the game does each frame.
    size_t ran = 0;
    // Counts finished jobs up to 4 x 500 = 2000, so an empty drain while the posters are still
    // busy doesn't end the loop.
    while (ran < size_t{kThreads * kEach})
        ran += queue.drain();
    for (auto& p : posters)
        p.join();
    for (int t = 0; t < kThreads; ++t) {
        // Order is checked within each poster only; how the four mix is left open.
        ASSERT_EQ(seen[t].size(), size_t{kEach});
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(OfflineAds, WrappedHandlersRunOnTheDrainingThread) {
    start();
    MainThreadQueue queue;
    InterstitialAd ad(*sdk, "lm-test-interstitial-fail");
    std::vector<std::thread::id> threads;
    std::string message;
    ad.on_failed_to_load().attach(on_main(queue, [&](const std::string& m) {
        threads.push_back(std::this_thread::get_id());
        message = m;
    }));
    ad.load({});
    at(0.3);
    EXPECT_TRUE(threads.empty()) << "nothing runs before the main thread drains";
    EXPECT_EQ(queue.drain(), 1u);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_NE(threads[0], sdk->thread_id());
    EXPECT_EQ(message, "No fill");
}

TEST_F(OfflineAds, AWrappedCallIsDroppedOnceItsOwnerIsGone) {
    start();
    MainThreadQueue queue;
    InterstitialAd ad(*sdk, "lm-test-interstitial");
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    ad.on_loaded().attach(on_main(queue, owner, [&] { ++calls; }));
    ad.load({});
    at(0.3);
    ASSERT_EQ(queue.pending(), 1u) << "posted while the owner was alive";
    // The job is already queued, so the owner has to be checked again when it runs. A job that
    // kept the owner alive would fail here too.
    owner.reset();
    queue.drain();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace lm::ads::testing
