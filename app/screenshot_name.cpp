#include "app/screenshot_name.h"

#include <string>
#include <system_error>

namespace lm::app {

namespace {
// Far more than anyone keeps in one folder; past it something is wrong, and the key saves
// nothing rather than looking on for ever.
constexpr int kMostShots = 100000;
} // namespace

std::optional<std::filesystem::path> next_screenshot_name(const std::filesystem::path& folder,
                                                          int& last) {
    for (int n = last + 1; n <= kMostShots; ++n) {
        std::filesystem::path path = folder / ("little-mason-" + std::to_string(n) + ".png");
        std::error_code error;
        // symlink_status: a link is an entry even when what it names is not there.
        if (std::filesystem::symlink_status(path, error).type() !=
            std::filesystem::file_type::not_found)
            continue;
        last = n;
        return path;
    }
    return std::nullopt;
}

} // namespace lm::app
