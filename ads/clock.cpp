/*
 * Converts between seconds and whole microseconds, and moves the manual clock forward for those
 * listening to it.
 */
#include "ads/clock.h"

#include <cmath>

namespace lm::ads {

Micros from_seconds(double seconds) { return Micros(std::llround(seconds * 1e6)); }

double to_seconds(Micros time) { return static_cast<double>(time.count()) / 1e6; }

Micros SteadyClock::now() const {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start_);
}

void ManualClock::advance_to(Micros time) {
    const Micros::rep target = time.count();
    Micros::rep current = now_.load();
    // A failed exchange reloads current, so the loop ends once the time is stored or another
    // thread has moved it to the target or beyond.
    while (current < target && !now_.compare_exchange_weak(current, target)) {
    }
    // Wakes run under this lock, so a wake must not call listen() or unlisten().
    std::lock_guard lock(listeners_mutex_);
    for (auto& [id, wake] : listeners_)
        wake();
}

std::uint64_t ManualClock::listen(std::function<void()> wake) {
    std::lock_guard lock(listeners_mutex_);
    const std::uint64_t id = next_listener_++;
    listeners_.emplace(id, std::move(wake));
    return id;
}

void ManualClock::unlisten(std::uint64_t id) {
    std::lock_guard lock(listeners_mutex_);
    listeners_.erase(id);
}

} // namespace lm::ads
