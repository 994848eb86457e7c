#pragma once
// Reading a whole file into memory: content, settings, preferences and play scripts are small.
#include <optional>
#include <string>

namespace lm {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> read_text_file(const std::string& path);

} // namespace lm
