#pragma once
#include "app/options.h"

#include <string>

namespace lm::app {

// Both return the process's exit status: 0 a finished run, 2 bad arguments or script,
// 3 bad content.
int run_headless_mode(const Options& options, const std::string& asset_dir);
int run_window_mode(const Options& options, const std::string& asset_dir);
// Replaces the process with little-mason-window from the same folder, with the same
// arguments; returns 1, saying why, only when that fails.
int run_window_program(char** argv);
// Plays each --sheet-row's script and writes one picture of them all (1 when one failed).
int run_contact_sheet_mode(const Options& options, const std::string& asset_dir);

} // namespace lm::app
