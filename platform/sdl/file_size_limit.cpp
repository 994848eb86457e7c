/*
 * Swaps in SIG_IGN only where sigaction reports the default action, so a handler installed before
 * the first call stays in place.
 */
#include "platform/sdl/file_size_limit.h"

#include <csignal>
#include <mutex>

namespace lm::sdl {

void let_writes_fail_past_file_size_limit() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
            !(now.sa_flags & SA_SIGINFO))
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

} // namespace lm::sdl
