// The stored preferences file.
#include "frontend/prefs.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    // Bad text comes back as empty prefs, so the lookup below runs either way.
    const auto prefs = lm::game::StoredPrefs::parse(lm::fuzz::text(data, size), problem);
    (void)prefs.get("ConsentSet");
    return 0;
}
