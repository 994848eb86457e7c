#pragma once
// What the game asks of the device, filled in by a backend. The defaults do nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lm {

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };

struct PlatformHooks {
    // Stored integer preferences, read only (absent: nullopt).
    std::function<std::optional<int>(std::string_view key)> read_int_pref;
    // Opens a web address; the backend decides how (never through a shell).
    std::function<void(const std::string& url)> open_url;
    std::function<void()> quit;
    std::function<void(bool)> set_fullscreen;
    std::function<void(Orientation)> set_orientation;

    std::optional<int> int_pref(std::string_view key) const {
        return read_int_pref ? read_int_pref(key) : std::nullopt;
    }
};

} // namespace lm
