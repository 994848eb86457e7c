// A sound cue file: every cue that parses is also rendered (at a low rate, to stay quick).
#include "engine/audio/sound_cue.h"
#include "engine/content/fields.h"
#include "fuzz_input.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto file = lm::parse_json_text(lm::fuzz::text(data, size), "fuzz.json");
        if (!file.is_object()) return 0;
        for (const auto& [name, def] : file.items()) {
            std::string error;
            if (auto cue = lm::parse_sound_cue(def, error)) lm::render_cue(*cue, 4000);
        }
    } catch (const lm::ContentError&) {
    }
    return 0;
}
