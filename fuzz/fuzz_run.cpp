// A whole headless run of the game, one second of game time, on a fuzzed scene that starts as
// if the run had come through the title (kept objects and all). Faults in steps are the game's
// normal way of meeting a scene that lacks a name; only crashes and hangs are findings.
#include "app/session.h"
#include "fuzz_input.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = (std::filesystem::temp_directory_path() /
                                     ("lm-fuzz-run-" + std::to_string(::getpid()) + ".json"))
                                        .string();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    constexpr int kIndex = 99; // an index no real scene has
    lm::app::Options options;
    options.headless = true;
    options.scene = kIndex;
    options.seconds = 1.0;
    lm::app::Session session(options, LM_ASSET_DIR);
    session.content().set_scene_file(kIndex, file);
    if (session.open() != 0) return 0;
    session.engine().load_scene(kIndex);
    lm::headless::run(session.engine(), session.run_options(), nullptr);
    return 0;
}
