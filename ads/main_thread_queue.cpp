/*
 * Jobs wait in posting order in a vector that drain() swaps out whole, so posting threads are held
 * up only for the swap.
 */
#include "ads/main_thread_queue.h"

namespace lm::ads {

void MainThreadQueue::post(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

std::size_t MainThreadQueue::drain() {
    std::vector<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(jobs_);
    }
    // Run unlocked: a job may post again.
    for (Job& job : jobs)
        if (job) job();
    return jobs.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

} // namespace lm::ads
