#pragma once
// How long to wait before trying an ad unit again after a failed load. With no network every
// load fails at once; retrying without a pause would keep the SDK thread busy and drain the
// battery. The wait starts at 1 s, doubles after each failure up to a minute, and starts over
// once a load fills.
#include <algorithm>

namespace lm::game {

class RetryBackoff {
  public:
    static constexpr double kFirst = 1.0;
    static constexpr double kLongest = 60.0;

    // The wait before the retry that is about to be scheduled; the next one will be longer.
    double next() {
        const double wait = wait_;
        wait_ = std::min(wait_ * 2, kLongest);
        return wait;
    }
    double upcoming() const { return wait_; }
    void reset() { wait_ = kFirst; }

  private:
    double wait_ = kFirst;
};

} // namespace lm::game
