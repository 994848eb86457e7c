#pragma once
// Everything the game registers and sets up, shared by the window and headless runs.
#include "engine/content/content.h"
#include "engine/engine.h"

#include <string>

namespace lm::app {

// Where the content lives: --assets, else $LITTLE_MASON_ASSETS, else next to the program,
// else the source tree it was built from.
std::string find_asset_dir(const std::string& program_path);

// Registers every component type the scene files may name.
void register_game(ComponentRegistry& registry);

} // namespace lm::app
