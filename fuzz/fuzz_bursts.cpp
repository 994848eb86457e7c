// A particle burst file: every burst that parses is also sampled over its life.
#include "engine/content/fields.h"
#include "engine/particles/particle_burst.h"
#include "fuzz_input.h"

#include <nlohmann/json.hpp>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto file = lm::parse_json_text(lm::fuzz::text(data, size), "fuzz.json");
        if (!file.is_object()) return 0;
        std::vector<lm::Spark> sparks;
        for (const auto& [name, def] : file.items()) {
            std::string error;
            if (auto burst = lm::parse_particle_burst(def, error)) {
                // The cap keeps the loop finite even for a burst of infinite length, where the
                // step would be infinite too.
                const double end = std::min(lm::burst_length(*burst), 60.0);
                // Steps of an eighth give about nine samples: an end of 8 is sampled at 0, 1 and
                // so on to 8. The 0.01 floor keeps time moving when the length is zero.
                for (double t = 0; t <= end; t += std::max(end / 8, 0.01))
                    lm::sample_burst(*burst, 7, t, sparks);
            }
        }
    } catch (const lm::ContentError&) {
    }
    return 0;
}
