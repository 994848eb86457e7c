#include "engine/audio/audio_source.h"

#include "engine/engine.h"

namespace lm {

void AudioSource::awake() {
    if (play_on_awake) play();
}

void AudioSource::play() {
    playing_ = true;
    time_ = 0;
    engine().notify_sound(*this, true);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    engine().notify_sound(*this, false);
}

void AudioSource::advance(double dt) {
    if (!playing_) return;
    time_ += dt;
    if (!loop && time_ >= length) playing_ = false; // ran out by itself
}

} // namespace lm
