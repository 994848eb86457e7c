// little-mason: the game's executable, headless or handing over to little-mason-window;
// little-mason-window: the same with the window and the contact sheet.
#include "app/game.h"
#include "app/heap.h"
#include "app/modes.h"
#include "app/options.h"

#include <cstdio>
#include <string>
#include <vector>

// Exit status 2 means bad arguments, 1 means no content folder was found, and otherwise the chosen
// mode decides. Help and version are answered before the content search, so they work without any
// assets.
int main(int argc, char** argv) {
    using namespace lm::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = parse_options(args, error);
    if (!options) {
        std::fprintf(stderr, "little-mason: %s\n\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("little-mason %s\n", LM_VERSION);
        return 0;
    }
#ifndef LM_WINDOW_PROGRAM
    // This comes before the content search because the window program parses the same argv again
    // and looks for the content itself. Past this line, this build has only a headless run left.
    if (options->contact_sheet || !options->headless) return run_window_program(argv);
#endif
    std::string assets, looked_in;
    if (options->assets) {
        assets = *options->assets;
    } else if (auto found = find_asset_dir({LM_CONTENT_FROM_PROGRAM}, looked_in)) {
        assets = std::move(*found);
    } else {
        std::fprintf(stderr, "little-mason: cannot find the game's content: no assets at %s\n",
                     looked_in.empty() ? "any place (where this program is cannot be known)"
                                       : looked_in.c_str());
        return 1;
    }
#ifdef LM_WINDOW_PROGRAM
    // Has to come before either mode allocates its first raster, as the thresholds only steer
    // later allocations.
    if (options->contact_sheet || !options->headless) keep_big_blocks_in_heap();
    // Tested before the window mode, so --contact-sheet wins whether or not --headless is given.
    if (options->contact_sheet) return run_contact_sheet_mode(*options, assets);
    if (!options->headless) return run_window_mode(*options, assets);
#endif
    return run_headless_mode(*options, assets);
}
