/*
 * Loops over pread and write that advance the pointer and the remaining count by what each call
 * moved; after a false return the buffer or the file may be partly filled.
 */
#include "platform/sdl/whole_io.h"

#include <unistd.h>

#include <cerrno>

namespace lm::sdl {

bool read_all(int fd, void* data, std::size_t n, off_t at) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, at);
        if (r < 0 && errno == EINTR) continue;
        // Zero means the file has ended, so trying again would loop for ever.
        if (r <= 0) return false;
        p += r;
        at += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool write_all(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace lm::sdl
