#include "app/modes.h"
#include "app/session.h"

#include <cstdio>

namespace lm::app {

int run_headless_mode(const Options& options, const std::string& asset_dir) {
    Session session(options, asset_dir);
    std::string error;
    if (!session.prepare(error)) {
        std::fprintf(stderr, "little-mason: %s\n", error.c_str());
        return 2;
    }
    if (!session.check_content(error)) {
        std::fprintf(stderr, "little-mason: %s\n", error.c_str());
        return 3;
    }
    session.engine().load_scene(session.first_scene());
    return finish(headless::run(session.engine(), session.run_options(), session.trace()));
}

} // namespace lm::app
