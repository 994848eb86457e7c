/*
 * Runs the game without a window: a session is opened, its first scene is loaded only if that
 * succeeded, and the run's result becomes the exit status.
 */
#include "app/modes.h"
#include "app/session.h"

#include <cstdio>

namespace lm::app {

int run_headless_mode(const Options& options, const std::string& asset_dir) {
    Session session(options, asset_dir);
    if (const int status = session.open()) return status;
    session.engine().load_scene(session.first_scene());
    return finish(headless::run(session.engine(), session.run_options(), session.trace()));
}

} // namespace lm::app
