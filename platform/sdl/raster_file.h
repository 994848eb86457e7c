#pragma once
// The file a kept raster lies in (raster_store.h keeps a folder of them): a header naming the
// raster and giving its size, its rows' runs, then its pixels from a whole page on, with a
// checksum over all of it. Written and read by the same build on the same machine. A file is
// used only when every byte of it is exactly as write() makes it: runs in order and inside
// their rows, flags 0 or 1, unused bytes 0, and the checksum right.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/raster.h"

namespace lm::sdl::raster_file {

// The format's own mark: a change of the layout changes it.
std::string_view format();

// Writes the raster named `name` to `fd`; false when any write fails.
bool write(int fd, std::uint64_t name, const Raster& raster);

// The raster named `name` at `width` x `height` in the file open on `fd` (`file_bytes` long),
// mapped read-only as it lies in the page cache; nothing when any byte is not as it should be.
std::optional<Raster> read(int fd, std::uint64_t file_bytes, std::uint64_t name, int width,
                           int height);

// The same from a file's bytes in memory, for the fuzzer and the tests.
std::optional<Raster> decode(std::string_view file, std::uint64_t name, int width, int height);
// Sets the checksum of a file's bytes (at least a header's worth) to match them.
void seal(std::string& file);

} // namespace lm::sdl::raster_file
