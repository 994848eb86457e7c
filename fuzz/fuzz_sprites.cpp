// A sprite collection file.
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "fuzz_input.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only ContentError counts as an ordinary refusal of the bytes; another kind of exception
    // leaves the function and stops the fuzzer.
    try {
        lm::parse_sprite_collection(lm::parse_json_text(lm::fuzz::text(data, size), "fuzz.json"),
                                    "fuzz.json", "fuzz");
    } catch (const lm::ContentError&) {
    }
    return 0;
}
