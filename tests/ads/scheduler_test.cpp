/*
 * Checks the scheduler, which runs timed tasks on its own thread. Tasks go in with at(), the
 * manual clock decides when they are due, and settle() blocks until the due ones have run, so
 * results can be read without sleeping. The wake-up and real-time tests leave settle() out to show
 * that the clock alone gets tasks run.
 */
#include "ads/scheduler.h"

#include "ads_fixture.h"

#include <atomic>
#include <chrono>
#include <future>

namespace lm::ads::testing {
namespace {

class SchedulerTest : public ::testing::Test {
  protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Recorder ran;
    // Declared last, so it takes the clock above and is destroyed before the recorder its tasks
    // write to.
    Scheduler scheduler{clock};

    void add(double due, std::string tag) {
        scheduler.at(from_seconds(due), [this, tag] { ran.add(tag); });
    }
};

TEST_F(SchedulerTest, RunsByDueTimeThenByTheOrderTasksWereAdded) {
    add(2, "b1");
    add(1, "a1");
    add(2, "b2");
    add(1, "a2");
    add(3, "later");
    // One jump passes both due times, so the sorting is up to the scheduler; the task due at 3
    // must stay out.
    clock->advance_to(2);
    scheduler.settle();
    EXPECT_EQ(ran.lines(), (Lines{"a1", "a2", "b1", "b2"}));
    for (std::thread::id id : ran.threads())
        EXPECT_EQ(id, scheduler.thread_id());
}

TEST_F(SchedulerTest, NothingRunsUntilTheManualClockGetsThere) {
    add(0.5, "due");
    scheduler.settle();
    clock->advance_to(0.499999);
    scheduler.settle();
    EXPECT_TRUE(ran.lines().empty());
    clock->advance_to(0.1); // time doesn't go back
    EXPECT_EQ(clock->now(), from_seconds(0.499999));
    // 0.499999 plus 0.000001 reaches the 0.5 the task waits for; had the step back to 0.1 counted,
    // it would still be waiting.
    clock->advance_by(0.000001);
    scheduler.settle();
    EXPECT_EQ(ran.lines(), Lines{"due"});
}

TEST_F(SchedulerTest, SettleAlsoWaitsForTasksThatDueTasksAdd) {
    scheduler.at(from_seconds(1), [this] {
        ran.add("first");
        // Already due when added, so the settle() in progress has to cover it. The task for 9 must
        // not keep settle() waiting.
        scheduler.at(from_seconds(1), [this] { ran.add("added now"); });
        scheduler.at(from_seconds(9), [this] { ran.add("added for later"); });
    });
    clock->advance_to(1);
    scheduler.settle();
    EXPECT_EQ(ran.lines(), (Lines{"first", "added now"}));
}

TEST_F(SchedulerTest, TheThreadWakesWhenTheClockMovesWithoutSettle) {
    std::promise<void> done;
    scheduler.at(from_seconds(1), [&] { done.set_value(); });
    // Let the thread see the task is not due and go to sleep, so only the clock can wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clock->advance_to(1);
    // Bounded wait: a lost wake-up would hang here, not pass slowly.
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(Scheduler, StoppingDropsTasksNotYetRunAndReleasesThem) {
    auto clock = std::make_shared<ManualClock>();
    auto held = std::make_shared<int>(0);
    std::atomic<bool> ran{false};
    {
        Scheduler scheduler(clock);
        // The task owns a copy of held, so the use count tells whether the task still exists: 2
        // while it is queued, 1 once it has been released.
        scheduler.at(from_seconds(100), [held, &ran] { ran = true; });
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(held.use_count(), 1);
    clock->advance_to(200); // the stopped scheduler no longer listens
}

TEST(OfflineSdkRealTime, DeliversOnItsOwnWithoutSettle) {
    OfflineSettings settings;
    settings.init_latency = 0.01;
    settings.load_latency = 0.02;
    OfflineSdk sdk(settings); // steady clock
    std::promise<void> initialised, loaded;
    sdk.initialize([&](const InitStatus&) { initialised.set_value(); });
    InterstitialAd ad(sdk, "lm-test-interstitial");
    ad.on_loaded().attach([&] { loaded.set_value(); });
    ad.load({});
    EXPECT_EQ(initialised.get_future().wait_for(std::chrono::seconds(10)),
              std::future_status::ready);
    EXPECT_EQ(loaded.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Only the loaded event was waited for, so the ad must already count as loaded when its
    // handler runs.
    EXPECT_TRUE(ad.is_loaded());
}

} // namespace
} // namespace lm::ads::testing
