#pragma once
// One handler slot of an ad object. The SDK thread fires it; the game attaches and detaches
// from its own thread. The handler runs under the slot's lock, so once detach() has returned
// the old handler is not running and will never be called again.
#include <functional>
#include <mutex>
#include <utility>

namespace lm::ads {

template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void attach(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    void detach() { attach(nullptr); }
    bool attached() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(handler_);
    }

    // Returns false when nobody was attached (the event is dropped).
    bool fire(Args... args) const {
        std::lock_guard lock(mutex_);
        if (!handler_) return false;
        // A copy, so a handler may replace or detach itself while it runs (hence the
        // recursive lock).
        Handler handler = handler_;
        handler(std::forward<Args>(args)...);
        return true;
    }

  private:
    mutable std::recursive_mutex mutex_;
    Handler handler_;
};

} // namespace lm::ads
