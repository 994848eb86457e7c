#pragma once
// Reads and writes that go on until every byte is through: a signal or a short count part way
// is not the end of the file.
#include <sys/types.h>

#include <cstddef>

namespace lm::sdl {

// `n` bytes from `fd` at offset `at`; false when the file ends first or a read fails.
bool read_all(int fd, void* data, std::size_t n, off_t at);

// `n` bytes to `fd` at its offset; false when a write fails.
bool write_all(int fd, const void* data, std::size_t n);

} // namespace lm::sdl
