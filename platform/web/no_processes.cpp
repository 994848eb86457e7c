// A browser page starts no programs: the desktop's opener (frontend/url_open) links here but is
// never used, since the page opens addresses in a tab itself.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
