#pragma once
// The voices a backend plays: one per object whose audio source is playing, named by the
// object's id.
#include <cstdint>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lm {

// Stops (with `stop(voice)`) and forgets every voice whose object went away with its scene or
// whose source fell silent.
template <class Stop>
void stop_silent_voices(const World& world, std::set<std::uint64_t>& voices, Stop&& stop) {
    for (auto it = voices.begin(); it != voices.end();) {
        const GameObject* obj = world.by_id(static_cast<ObjectId>(*it));
        const AudioSource* src = obj ? obj->get<AudioSource>() : nullptr;
        if (src && src->is_playing()) {
            ++it;
            continue;
        }
        stop(*it);
        it = voices.erase(it);
    }
}

} // namespace lm
