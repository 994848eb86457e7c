/*
 * Runs one cue's playhead and notifies the engine on play and on a stop that ended something;
 * advance itself sends no notice.
 */
#include "engine/audio/audio_source.h"

#include "engine/engine.h"

namespace lm {

void AudioSource::awake() {
    if (play_on_awake) play();
}

void AudioSource::play() {
    playhead_.start();
    engine().notify_sound(*this, true);
}

void AudioSource::stop() {
    if (!playhead_.stop()) return;
    engine().notify_sound(*this, false);
}

void AudioSource::advance(double dt) { playhead_.advance(dt, length, loop); }

} // namespace lm
