/*
 * Shares the indices of one task between the calling thread and threads asleep on their own
 * semaphores. run() publishes the round under the mutex, wakes the helpers it wants, takes indices
 * beside them and waits for the last to finish. The pool holds the state of one round, so calls to
 * run() must not overlap.
 */
#include "platform/sdl/worker_pool.h"

#include <algorithm>

namespace lm::sdl {

WorkerPool::WorkerPool(unsigned helpers) {
#ifndef __EMSCRIPTEN__
    helpers_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) {
        auto& h = helpers_.emplace_back(std::make_unique<Helper>());
        h->thread = std::thread([this, p = h.get()] { serve(*p); });
    }
#else
    (void)helpers; // a plain web build has no threads
#endif
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // stop_ is set before the wake, so a helper leaves serve() and can be joined.
    for (auto& h : helpers_) {
        h->go.release();
        h->thread.join();
    }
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

void WorkerPool::serve(Helper& helper) {
    for (;;) {
        helper.go.acquire();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        drain();
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_all();
    }
}

void WorkerPool::run(std::size_t n, const std::function<void(std::size_t)>& task,
                     const std::function<void()>& meanwhile, std::size_t most_helpers) {
    // The caller works too: three tasks wake at most two helpers.
    const std::size_t helpers = n < 2 ? 0 : std::min({helpers_.size(), n - 1, most_helpers});
    if (helpers == 0) {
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
        busy_ = helpers;
    }
    for (std::size_t i = 0; i < helpers; ++i)
        helpers_[i]->go.release();
    if (meanwhile) meanwhile();
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    // task_ points at the caller's function, which must outlive the helpers' use of it.
    done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
    count_ = 0;
}

} // namespace lm::sdl
