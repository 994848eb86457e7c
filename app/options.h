#pragma once
// The command line of little-mason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lm::app {

// One row of a contact sheet: a scene played through its script.
struct SheetRowScript {
    int scene = 0;
    std::string script;
};

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<int> scene;
    std::optional<std::string> script_file;
    std::optional<std::string> trace_file;
    std::optional<double> seconds;
    int fps = 60;
    std::uint32_t seed = 12345;
    std::optional<std::string> assets;
    std::optional<std::string> screenshot; // PNG of the last frame, when the run ends
    int width = 1200, height = 800;
    bool size_given = false;               // --size: that size, even where the screen is smaller
    bool fullscreen = false;               // the window starts full screen
    std::optional<std::string> prefs_file; // stored preferences instead of the user's own
    std::vector<std::string> settings;     // --set key=value, in order
    bool fast = false; // a scripted window run goes as fast as it can, not in real time
    std::optional<std::string> contact_sheet; // PNG of every --sheet-row scene
    std::vector<SheetRowScript> sheet_rows;
};

// Parses argv; on a bad argument returns nothing and sets error.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

} // namespace lm::app
