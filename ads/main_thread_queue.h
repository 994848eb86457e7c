#pragma once
// Hands work from the SDK thread to the game's main thread. Any thread may post; the main
// thread calls drain() once a frame.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace lm::ads {

class MainThreadQueue {
  public:
    using Job = std::function<void()>;

    void post(Job job);
    // Runs, on the calling thread and in order, everything posted before the call. Jobs
    // posted while draining wait for the next drain, so a job that posts itself can't spin.
    // Returns how many jobs ran.
    std::size_t drain();
    std::size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
};

// Wraps an ad handler so that each call is posted to `queue` (arguments copied) and runs on
// the thread that drains it. The queue must outlive the SDK thread's last delivery.
template <class Handler> auto on_main(MainThreadQueue& queue, Handler handler) {
    return [&queue, handler = std::move(handler)](auto... args) {
        queue.post([handler, args...] { handler(args...); });
    };
}

// The same, but a call still waiting in the queue is dropped once `alive` has expired:
// pass a weak_ptr to something the handler's owner holds, so a posted call can't reach an
// owner that was destroyed after the SDK thread posted it.
template <class Handler>
auto on_main(MainThreadQueue& queue, std::weak_ptr<const void> alive, Handler handler) {
    return [&queue, alive = std::move(alive), handler = std::move(handler)](auto... args) {
        queue.post([alive, handler, args...] {
            if (!alive.expired()) handler(args...);
        });
    };
}

} // namespace lm::ads
