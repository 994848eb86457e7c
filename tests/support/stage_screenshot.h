#pragma once
// The last frame of a stage played in a (dummy) window of 600 x 400, for tests that look at
// what the stage draws.
#include "platform/sdl/png_file.h"
#include "tests/support/run_game.h"
#include "tests/support/temp_file.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lm::testing {

struct StageShot {
    GameRun run;
    std::optional<sdl::Image> image; // none when the game wrote no screenshot
};

// The game in its window from the start of stage `scene`, fast, with `extra` arguments; its
// last frame is saved under `name` (made this process's own), read back and the file removed.
inline StageShot stage_screenshot(int scene, const std::string& script, const std::string& name,
                                  const std::vector<std::string>& extra = {}) {
    const std::string png = temp_file(name);
    std::vector<std::string> args = {"--scene", std::to_string(scene), "--fast"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& a :
         {std::string("--size"), std::string("600x400"), std::string("--screenshot"), png})
        args.push_back(a);
    StageShot shot{run_game(script, args, false), std::nullopt};
    shot.image = sdl::read_png(png);
    std::remove(png.c_str());
    return shot;
}

} // namespace lm::testing
