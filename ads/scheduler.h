#pragma once
// The offline SDK's own thread: runs each task when the clock reaches its due time, in due
// order, and tasks due at the same time in the order they were added.
//
// Built with LM_ADS_NO_THREADS (a browser page has no threads), there is no thread: settle()
// runs the due tasks on the calling thread, which the game does once a frame.
#include "ads/clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace lm::ads {

class Scheduler {
  public:
    using Task = std::function<void()>;

    explicit Scheduler(std::shared_ptr<Clock> clock);
    // Stops and joins the thread; tasks not run yet are dropped.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Micros now() const { return clock_->now(); }
    // Thread-safe, also from inside a task.
    void at(Micros due, Task task);
    // Blocks until every task due at or before now() (including ones those tasks add) has
    // run. Returns at once when called from a task.
    void settle();
#if LM_ADS_NO_THREADS
    std::thread::id thread_id() const { return owner_; }
#else
    std::thread::id thread_id() const { return thread_.get_id(); }
#endif

  private:
    using Key = std::pair<Micros::rep, std::uint64_t>; // due time, then order added
    void run();
    bool idle_until(Micros time) const;

    std::shared_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
    std::map<Key, Task> tasks_;
    std::uint64_t next_order_ = 0;
    bool running_task_ = false;
#if LM_ADS_NO_THREADS
    std::thread::id owner_ = std::this_thread::get_id();
#else
    std::uint64_t listener_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the thread: new task, time moved, stop
    std::condition_variable settled_; // settle(): the thread finished a task or went idle
    bool stopping_ = false;
    std::thread thread_; // last: started once everything above exists
#endif
};

} // namespace lm::ads
