#pragma once
// Where a timed effect (a sound, a particle burst) is in its play: shared by the components
// that play one, so "only if not already playing" means the same for all of them.

namespace lm {

class Playhead {
  public:
    void start() {
        playing_ = true;
        time_ = 0;
    }
    // True when something was playing, so the caller reports only a real stop.
    bool stop() {
        const bool was = playing_;
        playing_ = false;
        return was;
    }
    // One frame of play; a clip that does not loop stops by itself once its length has passed.
    void advance(double dt, double length, bool loop) {
        if (!playing_) return;
        time_ += dt;
        if (!loop && time_ >= length) playing_ = false;
    }
    bool playing() const { return playing_; }
    double time() const { return time_; }

  private:
    bool playing_ = false;
    double time_ = 0;
};

} // namespace lm
