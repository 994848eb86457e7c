// The ad SDK's scheduler without a thread, as a browser page runs it: due tasks run on the
// caller's thread inside settle(), in the same order the threaded one keeps.
#include "ads/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lm::ads {
namespace {

class SingleThreadScheduler : public ::testing::Test {
  protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Scheduler scheduler{clock};
    std::vector<std::string> ran;

    void add(double due, std::string tag) {
        scheduler.at(from_seconds(due), [this, tag] { ran.push_back(tag); });
    }
};

TEST_F(SingleThreadScheduler, RunsDueTasksInSettleByTimeThenOrderOnTheCallersThread) {
    add(2, "b1");
    add(1, "a1");
    add(2, "b2");
    add(1, "a2");
    add(3, "later");
    clock->advance_to(2);
    EXPECT_TRUE(ran.empty()); // nothing runs by itself
    scheduler.settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
    EXPECT_EQ(scheduler.thread_id(), std::this_thread::get_id());
    clock->advance_to(3);
    scheduler.settle();
    EXPECT_EQ(ran.back(), "later");
}

TEST_F(SingleThreadScheduler, TasksAddedByDueTasksRunInTheSameSettleIfDue) {
    scheduler.at(from_seconds(1), [this] {
        ran.push_back("first");
        scheduler.settle(); // from inside a task: returns at once, the outer settle goes on
        scheduler.at(from_seconds(1), [this] { ran.push_back("added now"); });
        scheduler.at(from_seconds(9), [this] { ran.push_back("added for later"); });
    });
    clock->advance_to(1);
    scheduler.settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added now"}));
}

TEST_F(SingleThreadScheduler, ATaskThatThrowsLeavesTheRestToTheNextSettle) {
    scheduler.at(from_seconds(1), [] { throw std::runtime_error("broken"); });
    add(1, "after");
    clock->advance_to(1);
    EXPECT_THROW(scheduler.settle(), std::runtime_error);
    scheduler.settle();
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

} // namespace
} // namespace lm::ads
