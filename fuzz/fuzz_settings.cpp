// The settings file, and one --set assignment made of the same bytes.
#include "frontend/settings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = lm::fuzz::text(data, size);
    lm::game::SettingsProblem problem;
    auto parsed = lm::game::parse_settings(text, problem);
    lm::game::GameSettings s = parsed ? *parsed : lm::game::GameSettings{};
    lm::game::apply_setting(s, std::string(text), problem);
    return 0;
}
