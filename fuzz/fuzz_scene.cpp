// A scene file loaded as the game loads one (by build index, at the start of a frame) over the
// game's own content, then one frame played: bad content, or objects whose steps may fault.
#include "app/game.h"
#include "fuzz_input.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = (std::filesystem::temp_directory_path() /
                                     ("lm-fuzz-scene-" + std::to_string(::getpid()) + ".json"))
                                        .string();
    static lm::Content* content = [] {
        auto* c = new lm::Content(LM_ASSET_DIR);
        lm::app::register_game(c->registry());
        c->set_scene_file(99, file);
        return c;
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    lm::Engine engine(*content);
    engine.on_scene_unavailable = [](int, bool, const std::string&) {};
    engine.load_scene(99);
    engine.frame(1.0 / 60);
    return 0;
}
