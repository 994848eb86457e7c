/*
 * Mixes voices into a float buffer and bends the sum under a ceiling. play and stop only edit
 * voices_; mix advances each voice through render and drops those that report they are done. A
 * negative fade_left marks a voice as playing, and zero or more counts the samples left of its
 * fade-out.
 */
#include "platform/sdl/voice_mix.h"

#include <algorithm>
#include <cmath>

namespace lm::sdl {

// tanh starts with slope 1, so the curve leaves the knee without a jump or a corner.
float soft_limit(float x) {
    const float mag = std::abs(x);
    if (mag <= kLimitKnee) return x;
    constexpr float room = kLimitCeiling - kLimitKnee;
    const float bent = kLimitKnee + room * std::tanh((mag - kLimitKnee) / room);
    return std::copysign(std::min(bent, kLimitCeiling), x);
}

// At 48000 Hz, 0.01 s gives 480 samples out and 120 in. The minimum of 1 keeps render from
// dividing by zero.
VoiceMix::VoiceMix(int sample_rate, double fade_seconds)
    : fade_frames_(std::max(1, static_cast<int>(std::lround(sample_rate * fade_seconds)))),
      fade_in_frames_(std::max(1, fade_frames_ / 4)) {}

void VoiceMix::play(std::uint64_t voice, Pcm pcm, bool loop, float volume) {
    // Only one fading copy per voice, so quick restarts cannot pile up.
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice && v.fade_left >= 0; });
    stop(voice);
    // An empty clip still stops the old one, and render relies on pcm not being empty.
    if (!pcm || pcm->empty()) return;
    voices_.push_back(Voice{voice, std::move(pcm), 0, loop, std::clamp(volume, 0.0f, 1.0f), -1, 0});
}

void VoiceMix::stop(std::uint64_t voice) {
    for (Voice& v : voices_) {
        if (v.id == voice && v.fade_left < 0) v.fade_left = fade_frames_;
    }
}

void VoiceMix::stop_all() {
    for (Voice& v : voices_) {
        if (v.fade_left < 0) v.fade_left = fade_frames_;
    }
}

bool VoiceMix::playing(std::uint64_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice && v.fade_left < 0; });
}

bool VoiceMix::render(Voice& v, std::span<float> out) const {
    const std::vector<float>& pcm = *v.pcm;
    for (float& sample : out) {
        float gain = v.volume;
        if (v.fade_in < fade_in_frames_) {
            gain *= static_cast<float>(v.fade_in) / static_cast<float>(fade_in_frames_);
            ++v.fade_in;
        }
        if (v.fade_left >= 0) {
            if (v.fade_left == 0) return false;
            gain *= static_cast<float>(v.fade_left) / static_cast<float>(fade_frames_);
            --v.fade_left;
        }
        sample += pcm[v.pos] * gain;
        if (++v.pos == pcm.size()) {
            if (!v.loop) return false;
            v.pos = 0;
        }
    }
    // Drops a voice whose fade ended exactly with this buffer.
    return v.fade_left != 0;
}

void VoiceMix::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::erase_if(voices_, [&](Voice& v) { return !render(v, out); });
    for (float& sample : out)
        sample = soft_limit(sample);
}

} // namespace lm::sdl
