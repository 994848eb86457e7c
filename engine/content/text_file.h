#pragma once
// Reading a whole file into memory: content, settings, preferences and play scripts are small.
#include <cstdint>
#include <optional>
#include <string>

namespace lm {

// Only regular files are read, and only up to this size: a pipe or a device named as a
// settings file would block for ever, and a huge file would fill memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 16u << 20;

// The file's bytes, or nothing when it cannot be read. `why`, if given, says why not; it is
// left empty when the file simply does not exist.
std::optional<std::string> read_text_file(const std::string& path, std::string* why = nullptr);

} // namespace lm
