#pragma once
// Everything the game registers and sets up, shared by the window and headless runs.
#include "engine/content/content.h"
#include "engine/engine.h"

#include <optional>
#include <string>
#include <vector>

namespace lm::app {

// Where the content lives when --assets does not say: $LITTLE_MASON_ASSETS, else assets/
// beside the program (the build tree links it there), else in each of `folders` relative to
// the program's folder (an install's share/games/little-mason/). Nothing, with the places
// tried in `looked_in`, when none holds it.
std::optional<std::string> find_asset_dir(const std::vector<std::string>& folders,
                                          std::string& looked_in);

// Registers every component type the scene files may name.
void register_game(ComponentRegistry& registry);

} // namespace lm::app
