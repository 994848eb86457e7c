/*
 * Reads a file in one go after checking that it exists, is regular and fits the limit; these
 * checks come before the open, which could block on a pipe.
 */
#include "engine/content/text_file.h"

#include <filesystem>
#include <fstream>

namespace lm {

std::optional<std::string> read_text_file(const std::string& path, std::string* why) {
    const auto fail = [why](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Cleared first so a reused string cannot carry an old reason into a success or a missing
    // file.
    if (why) why->clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot be read");
    if (size > kMaxTextFileBytes) return fail("larger than 16 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Trims the zero padding if fewer bytes came than the size promised.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The file may have grown since its size was read: a last byte beyond the limit says so.
    if (in && in.peek() != std::char_traits<char>::eof()) return fail("larger than 16 MiB");
    return text;
}

} // namespace lm
