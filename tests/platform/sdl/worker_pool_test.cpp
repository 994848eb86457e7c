// The window's worker threads: every task runs once, on no more threads than were asked for,
// round after round (a helper left out of one round must still come to the next).
#include "platform/sdl/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace lm::sdl {
namespace {

TEST(WorkerPool, RunsEachTaskOnceOnAtMostTheThreadsAskedFor) {
    WorkerPool pool(4);
    const struct {
        std::size_t tasks, most_helpers, most_threads;
    } cases[] = {{1, SIZE_MAX, 1}, {2, SIZE_MAX, 2}, {40, SIZE_MAX, 5}, {40, 1, 2},
                 {40, 0, 1},       {3, 2, 3},        {40, 3, 4}};
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases) {
            std::vector<std::atomic<int>> runs(c.tasks);
            std::mutex m;
            std::set<std::thread::id> threads;
            pool.run(
                c.tasks,
                [&](std::size_t i) {
                    ++runs[i];
                    // Long enough that one thread cannot take every task before the others wake.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    std::lock_guard<std::mutex> lock(m);
                    threads.insert(std::this_thread::get_id());
                },
                {}, c.most_helpers);
            for (std::size_t i = 0; i < c.tasks; ++i)
                ASSERT_EQ(runs[i], 1) << "task " << i << " of " << c.tasks;
            EXPECT_LE(threads.size(), c.most_threads)
                << c.tasks << " tasks, at most " << c.most_helpers << " helpers";
        }
}

TEST(WorkerPool, UsesTheHelpersItMayWhenTheWorkIsThere) {
    WorkerPool pool(3);
    std::mutex m;
    std::set<std::thread::id> threads;
    std::atomic<int> waiting{0};
    // Each task waits (a while at most) until four threads hold one.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    pool.run(4, [&](std::size_t) {
        {
            std::lock_guard<std::mutex> lock(m);
            threads.insert(std::this_thread::get_id());
        }
        ++waiting;
        while (waiting < 4 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::yield();
    });
    EXPECT_EQ(threads.size(), 4u);
}

// Rounds that wake some helpers and not others, back to back, as frames do: no round may wait
// for a helper that was never woken. A lost wake-up hangs for ever, so a watchdog ends it.
TEST(WorkerPool, NoRoundWaitsForEverWhenFewHelpersAreWoken) {
    WorkerPool pool(7);
    std::promise<void> finished;
    std::thread watchdog([done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
            std::fprintf(stderr, "a round of the worker pool never finished\n");
            std::abort();
        }
    });
    std::minstd_rand pick(7);
    std::atomic<long> sum{0};
    long expected = 0;
    for (int round = 0; round < 50000; ++round) {
        const std::size_t n = 2 + pick() % 12, most = pick() % 9;
        pool.run(
            n, [&](std::size_t i) { sum += static_cast<long>(i); }, {}, most);
        expected += static_cast<long>(n * (n - 1) / 2);
    }
    finished.set_value();
    watchdog.join();
    EXPECT_EQ(sum, expected);
}

} // namespace
} // namespace lm::sdl
