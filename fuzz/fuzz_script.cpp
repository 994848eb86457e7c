// A play script: any bytes parse to commands or to a bad line, never a crash.
#include "fuzz_input.h"
#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::headless::ScriptError error{0, ""};
    lm::headless::parse_script(lm::fuzz::text(data, size), error);
    return 0;
}
