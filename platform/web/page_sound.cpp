/*
 * Plays an object's sound through the page, with the object's id as the voice, so an object has
 * one voice. A cue is rendered and handed to the page the first time it is played. voices_ holds
 * what was started, for sync() to check against the world.
 */
#include "platform/web/page_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_cue.h"
#include "engine/audio/voices.h"
#include "platform/web/page.h"

#include <cstdio>

namespace lm::web {

void PageSound::on_sound(const GameObject& obj, const AudioSource& src, bool play) {
    const std::uint64_t voice = obj.id();
    if (!play) {
        voices_.erase(voice);
        stop_sound(voice);
        return;
    }
    auto it = cues_.find(src.cue);
    if (it == cues_.end()) {
        try {
            // The map's size is the next free number. A cue that throws is not entered, so it uses
            // up no number and is tried again on its next play.
            const int n = static_cast<int>(cues_.size());
            define_sound(n, render_cue(content_.cue(src.cue), kSampleRate), kSampleRate);
            it = cues_.emplace(src.cue, n).first;
        } catch (const ContentError& e) {
            std::fprintf(stderr, "little-mason: %s\n", e.what());
            return;
        }
    }
    play_sound(voice, it->second, src.loop, src.volume);
    voices_.insert(voice);
}

void PageSound::sync(const Engine& engine) {
    stop_silent_voices(engine.world(), voices_, [](std::uint64_t voice) { stop_sound(voice); });
}

} // namespace lm::web
