/*
 * Fills a null slot by rendering; the returned reference stays valid until clear(), as map nodes
 * don't move.
 */
#include "platform/sdl/cue_bank.h"

namespace lm::sdl {

const Pcm& CueBank::pcm(const std::string& name, const SoundCue& cue, int sample_rate) {
    Pcm& slot = cache_[{name, sample_rate}];
    if (!slot) slot = std::make_shared<const std::vector<float>>(render_cue(cue, sample_rate));
    return slot;
}

} // namespace lm::sdl
