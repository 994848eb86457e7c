/*
 * Replaces the running process with the little-mason-window program from the same folder, keeping
 * the other arguments; control comes back, with status 1, only when that fails.
 */
#include "app/modes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace lm::app {

int run_window_program(char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link the folder comes from argv[0]; a bare name there leaves it empty,
    // meaning the working directory.
    const fs::path dir = ec ? fs::path(argv[0]).parent_path() : self.parent_path();
    std::string program = (dir / "little-mason-window").string();
    argv[0] = program.data();
    execv(program.c_str(), argv);
    std::fprintf(stderr, "little-mason: cannot start %s: %s\n", program.c_str(),
                 std::strerror(errno));
    return 1;
}

} // namespace lm::app
