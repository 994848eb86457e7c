#pragma once
// Opening a web address from the game (the store page). The address goes to the desktop's
// opener as a single argument, never through a shell, and only web and store addresses go.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lm::game {

// https://, http:// or market:// followed by something, with no spaces or control
// characters. The scheme is matched without regard to case.
bool may_open_url(std::string_view url);

// Starts a program with these arguments (argv[0] is looked up on PATH); false when it could
// not be started.
using SpawnFn = std::function<bool(const std::vector<std::string>& argv)>;

// Runs {"xdg-open", url} through `spawn`. A refused address, or one the opener could not be
// started for, returns false with the reason in `why`.
bool open_url_on_desktop(const std::string& url, const SpawnFn& spawn, std::string& why);

// posix_spawnp without a shell; the child is reaped in the background so it leaves no zombie.
bool spawn_detached(const std::vector<std::string>& argv);

} // namespace lm::game
