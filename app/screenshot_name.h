#pragma once
// Where the window's screenshot key puts its picture: the next little-mason-N.png in the
// folder that nothing has taken yet, so a later run never writes over an earlier run's
// pictures (or through a link that happens to have that name).
#include <filesystem>
#include <optional>

namespace lm::app {

// The first little-mason-N.png in `folder` with N above `last` that no entry of any kind has
// (a dangling symbolic link counts as taken); `last` becomes its N. None when every name up to
// a limit is taken.
std::optional<std::filesystem::path> next_screenshot_name(const std::filesystem::path& folder,
                                                          int& last);

} // namespace lm::app
