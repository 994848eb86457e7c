/*
 * Shares the indices of one job between the calling thread and a fixed set of waiting threads.
 * run() publishes the job under the mutex and starts a new round_; the helpers wake in serve(),
 * and both sides take indices in drain() until none are left. There is one job slot, so run() must
 * not be entered again before it returns.
 */
#include "platform/sdl/worker_pool.h"

namespace lm::sdl {

WorkerPool::WorkerPool(unsigned helpers) {
#ifndef __EMSCRIPTEN__
    threads_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        threads_.emplace_back([this] { serve(); });
#else
    (void)helpers; // a plain web build has no threads
#endif
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::drain() {
    for (;;) {
        std::size_t i = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= count_) return;
            i = next_++;
        }
        (*task_)(i);
    }
}

void WorkerPool::serve() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing rounds lets a helper that was not yet waiting when the notify came still
            // find the new job.
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
        }
        drain();
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_all();
    }
}

void WorkerPool::run(std::size_t n, const std::function<void(std::size_t)>& task,
                     const std::function<void()>& meanwhile) {
    if (threads_.empty() || n < 2) {
        if (meanwhile) meanwhile();
        for (std::size_t i = 0; i < n; ++i)
            task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = n;
        next_ = 0;
        // Counts helpers, not tasks: even one that finds no index left must check out before run()
        // returns, as the task belongs to the caller.
        busy_ = threads_.size();
        ++round_;
    }
    wake_.notify_all();
    if (meanwhile) meanwhile();
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
    count_ = 0;
}

} // namespace lm::sdl
