#pragma once
// Renders each sound cue once and keeps the PCM for the mixer to share between plays.
#include "engine/audio/sound_cue.h"
#include "platform/sdl/voice_mix.h"

#include <map>
#include <string>
#include <utility>

namespace lm::sdl {

class CueBank {
  public:
    // The PCM of the cue called name at this rate, rendered on first use. A name stands for
    // one cue: a second call with other content under the same name returns the first.
    const Pcm& pcm(const std::string& name, const SoundCue& cue, int sample_rate);
    // The PCM if it was rendered already, else null.
    const Pcm* find(const std::string& name, int sample_rate) const {
        const auto it = cache_.find({name, sample_rate});
        return it == cache_.end() || !it->second ? nullptr : &it->second;
    }
    // Keeps PCM rendered elsewhere (on another thread) under that name.
    const Pcm& put(const std::string& name, int sample_rate, Pcm pcm) {
        Pcm& slot = cache_[{name, sample_rate}];
        if (!slot) slot = std::move(pcm);
        return slot;
    }
    void clear() { cache_.clear(); }
    std::size_t size() const { return cache_.size(); }

  private:
    std::map<std::pair<std::string, int>, Pcm> cache_;
};

} // namespace lm::sdl
