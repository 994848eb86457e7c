#include "app/modes.h"

#include "platform/program_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef LM_WINDOW_FROM_GAME
#define LM_WINDOW_FROM_GAME "."
#endif

namespace lm::app {

int run_window_program(char** argv) {
    // Beside this program in the build tree, in lib/little-mason/ when installed; found from
    // where this program is, so the working directory never decides what runs.
    const auto places = places_beside(own_program(), "little-mason-window", {LM_WINDOW_FROM_GAME});
    if (places.empty()) {
        std::fputs("little-mason: cannot start the window: where this program is cannot be "
                   "known (/proc/self/exe unreadable and not started from an absolute path)\n",
                   stderr);
        return 1;
    }
    // A place that holds the program but cannot run it says more than one that is empty.
    std::string tried, failed;
    int error = ENOENT;
    for (const auto& place : places) {
        std::string program = place.string();
        argv[0] = program.data();
        execv(program.c_str(), argv);
        if (errno != ENOENT && error == ENOENT) {
            error = errno;
            failed = program;
        }
        tried += (tried.empty() ? "" : ", ") + program;
    }
    if (failed.empty())
        std::fprintf(stderr,
                     "little-mason: cannot start the window: no little-mason-window at %s\n",
                     tried.c_str());
    else
        std::fprintf(stderr, "little-mason: cannot start %s: %s\n", failed.c_str(),
                     std::strerror(error));
    return 1;
}

} // namespace lm::app
