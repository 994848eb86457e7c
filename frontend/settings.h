#pragma once
// The game's settings: the ad unit identifiers, the game's store identifier and the address of
// its store page. They come from a settings file in the user's config directory
// ($XDG_CONFIG_HOME/little-mason/settings.json), then from `--set key=value` on the command
// line. What neither gives keeps its default: the offline SDK's test units, the interstitial
// list of the scene, an empty package name, and the placeholder store page of
// core/game_settings.h, which holds the settings of the run.
#include "core/game_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm::game {

struct SettingsProblem {
    std::string key; // empty when the file as a whole is at fault
    std::string reason;
};

// The text of a settings file: a JSON object of the keys above. Any problem makes the whole
// file count for nothing (nullopt), and `problem` says which key and why.
std::optional<GameSettings> parse_settings(std::string_view json_text, SettingsProblem& problem);

// One `key=value` from the command line ("InterstitialIds=a,b,c" for the list).
bool apply_setting(GameSettings& settings, std::string_view assignment, SettingsProblem& problem);

// $XDG_CONFIG_HOME/little-mason/settings.json, else ~/.config/little-mason/settings.json;
// empty when neither variable is set.
std::string settings_file_path();

// Reads the settings file (if there is one) and applies the command line's assignments.
// A bad file is reported in `warnings` and the defaults are used; a bad assignment is an
// error (nullopt, `error` says why).
std::optional<GameSettings> load_settings(const std::string& file,
                                          const std::vector<std::string>& assignments,
                                          std::vector<std::string>& warnings, std::string& error);

} // namespace lm::game
