#include "platform/program_place.h"

#ifdef __linux__
#include <sys/auxv.h>
#endif

namespace lm {

namespace fs = std::filesystem;

fs::path own_program_from(const std::optional<fs::path>& proc_exe, const char* started_from) {
    if (proc_exe && proc_exe->is_absolute()) return *proc_exe;
    // A relative start path would let the working directory decide where the pieces are
    // looked for (argv[0] is whatever the caller chose, so it is never asked).
    if (!started_from || started_from[0] != '/') return {};
    std::error_code ec;
    fs::path canonical = fs::canonical(started_from, ec);
    if (ec) return {};
    return canonical;
}

fs::path own_program() {
    std::optional<fs::path> proc_exe;
    std::error_code ec;
    if (fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec) proc_exe = std::move(exe);
    const char* started_from = nullptr;
#if defined(__linux__) && defined(AT_EXECFN)
    started_from = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
#endif
    return own_program_from(proc_exe, started_from);
}

std::vector<fs::path> places_beside(const fs::path& program, const std::string& name,
                                    const std::vector<std::string>& folders) {
    std::vector<fs::path> out;
    if (program.empty()) return out;
    const fs::path dir = program.parent_path();
    out.push_back(dir / name);
    for (const std::string& folder : folders) {
        fs::path place = (dir / folder / name).lexically_normal();
        if (place != out.front()) out.push_back(std::move(place));
    }
    return out;
}

} // namespace lm
