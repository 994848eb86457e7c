#pragma once
// A few threads kept waiting for work, made once when the window opens: made on demand, as
// each scene's first frame brought its art, the threads came up one by one, milliseconds
// apart, while the first frame waited for them.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace lm::sdl {

class WorkerPool {
  public:
    // `helpers` threads besides the caller's; 0 runs everything on the caller's thread.
    explicit WorkerPool(unsigned helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Calls task(i) for every i in [0, n), on this thread and at most `most_helpers` helpers
    // (never more than there are other tasks), and returns once all are done. `meanwhile` runs
    // first on this thread while the helpers start. Each helper woken costs a few
    // microseconds of CPU, which a small task does not pay back.
    void run(std::size_t n, const std::function<void(std::size_t)>& task,
             const std::function<void()>& meanwhile = {}, std::size_t most_helpers = SIZE_MAX);

    std::size_t helpers() const { return helpers_.size(); }

  private:
    // Each helper is woken by name, so that a round wakes only those it wants: a shared
    // condition variable woken one at a time lost a wake-up here now and then, and the round
    // waited for ever.
    struct Helper {
        std::binary_semaphore go{0};
        std::thread thread;
    };

    void serve(Helper& helper);
    void drain();

    std::vector<std::unique_ptr<Helper>> helpers_;
    std::mutex mutex_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0; // under mutex_
    std::size_t busy_ = 0; // helpers woken this round and not done yet
    bool stop_ = false;
};

} // namespace lm::sdl
