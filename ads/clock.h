#pragma once
// Where the offline SDK gets its time. The window uses SteadyClock (real time); headless
// runs and tests use ManualClock, which moves only when the main thread advances it, so a
// run produces the same trace every time.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace lm::ads {

// Whole microseconds, so that 0.5 s + 0.3 s lands exactly on 0.8 s.
using Micros = std::chrono::microseconds;

Micros from_seconds(double seconds);
double to_seconds(Micros time);

class Clock {
  public:
    virtual ~Clock() = default;
    // Time since the clock started.
    virtual Micros now() const = 0;
};

class SteadyClock final : public Clock {
  public:
    Micros now() const override;

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start_seconds = 0) : now_(from_seconds(start_seconds).count()) {}

    Micros now() const override { return Micros(now_.load()); }
    double seconds() const { return to_seconds(now()); }

    // Time never goes back: an earlier time is ignored.
    void advance_to(double seconds) { advance_to(from_seconds(seconds)); }
    void advance_to(Micros time);
    void advance_by(double seconds) { advance_to(now() + from_seconds(seconds)); }

    // The SDK's thread sleeps until the time moves; `wake` is called after every move.
    // Unlisten blocks while a wake is running, so the listener can go away right after.
    std::uint64_t listen(std::function<void()> wake);
    void unlisten(std::uint64_t id);

  private:
    std::atomic<Micros::rep> now_;
    std::mutex listeners_mutex_;
    std::map<std::uint64_t, std::function<void()>> listeners_;
    std::uint64_t next_listener_ = 1;
};

} // namespace lm::ads
