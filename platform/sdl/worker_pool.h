#pragma once
// A few threads kept waiting for work, made once when the window opens: made on demand, as
// each scene's first frame brought its art, the threads came up one by one, milliseconds
// apart, while the first frame waited for them.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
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

    // Calls task(i) for every i in [0, n), on the helpers and on this thread, and returns once
    // all are done. `meanwhile` runs first on this thread while the helpers start.
    void run(std::size_t n, const std::function<void(std::size_t)>& task,
             const std::function<void()>& meanwhile = {});

    std::size_t helpers() const { return threads_.size(); }

  private:
    void serve();
    void drain();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0; // under mutex_
    std::size_t busy_ = 0;
    std::uint64_t round_ = 0;
    bool stop_ = false;
};

} // namespace lm::sdl
