#include "ads/scheduler.h"

namespace lm::ads {

#if LM_ADS_NO_THREADS

Scheduler::Scheduler(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), manual_(dynamic_cast<ManualClock*>(clock_.get())) {}

Scheduler::~Scheduler() = default;

void Scheduler::at(Micros due, Task task) {
    tasks_.emplace(Key{due.count(), next_order_++}, std::move(task));
}

bool Scheduler::idle_until(Micros time) const {
    return tasks_.empty() || tasks_.begin()->first.first > time.count();
}

void Scheduler::settle() {
    if (running_task_) return; // called from a task: the loop below goes on with the rest
    const Micros target = clock_->now();
    while (!idle_until(target)) {
        Task task = std::move(tasks_.extract(tasks_.begin()).mapped());
        struct Running {
            bool& flag;
            ~Running() { flag = false; }
        } running{running_task_ = true};
        task();
    }
}

void Scheduler::run() {}

#else

Scheduler::Scheduler(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), manual_(dynamic_cast<ManualClock*>(clock_.get())) {
    if (manual_) {
        listener_ = manual_->listen([this] {
            // Taking the lock orders the wake after the thread's last look at the clock. A
            // thread with nothing due sleeps on: waking it every frame for nothing made two
            // thread switches a frame the biggest cost of a headless run.
            std::lock_guard lock(mutex_);
            if (!tasks_.empty() && tasks_.begin()->first.first <= clock_->now().count())
                wake_.notify_all();
        });
    }
    thread_ = std::thread([this] { run(); });
}

Scheduler::~Scheduler() {
    if (manual_) manual_->unlisten(listener_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    settled_.notify_all();
    thread_.join();
}

void Scheduler::at(Micros due, Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(Key{due.count(), next_order_++}, std::move(task));
    }
    wake_.notify_all();
}

bool Scheduler::idle_until(Micros time) const {
    return !running_task_ && (tasks_.empty() || tasks_.begin()->first.first > time.count());
}

void Scheduler::settle() {
    if (std::this_thread::get_id() == thread_.get_id()) return;
    std::unique_lock lock(mutex_);
    const Micros target = clock_->now();
    if (idle_until(target)) return; // nothing due and nothing running: already settled
    wake_.notify_all();
    settled_.wait(lock, [&] { return stopping_ || idle_until(target); });
}

void Scheduler::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Micros now = clock_->now();
        if (!tasks_.empty() && tasks_.begin()->first.first <= now.count()) {
            Task task = std::move(tasks_.extract(tasks_.begin()).mapped());
            running_task_ = true;
            lock.unlock();
            task();
            task = nullptr; // release what it captured before reporting idle
            lock.lock();
            running_task_ = false;
            settled_.notify_all();
            continue;
        }
        settled_.notify_all();
        if (tasks_.empty() || manual_) {
            wake_.wait(lock);
        } else {
            wake_.wait_for(lock, Micros(tasks_.begin()->first.first) - now);
        }
    }
}

#endif

} // namespace lm::ads
