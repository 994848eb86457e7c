/*
 * Checks an address, passes it to a caller-supplied spawn function as the argument of xdg-open,
 * and provides one such function built on posix_spawnp. Success means only that the opener was
 * started: its exit status is discarded.
 */
#include "frontend/url_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <thread>

extern char** environ;

namespace lm::game {

namespace {
constexpr std::array<std::string_view, 3> kSchemes = {"https", "http", "market"};

// Only the first text is lowered, so the second must already be lower case, as the entries of
// kSchemes are.
bool same_letters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == y;
           });
}
} // namespace

bool may_open_url(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon + 3 >= url.size()) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (std::none_of(kSchemes.begin(), kSchemes.end(),
                     [&](std::string_view s) { return same_letters(scheme, s); }))
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool open_url_on_desktop(const std::string& url, const SpawnFn& spawn, std::string& why) {
    if (!may_open_url(url)) {
        why = "refused to open \"" + url + "\": only https, http and market addresses are opened";
        return false;
    }
    if (!spawn({"xdg-open", url})) {
        why = "could not start xdg-open for " + url;
        return false;
    }
    return true;
}

bool spawn_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // The argument array needs writable pointers, and they point into this copy, so it must stay
    // unchanged until the spawn call returns.
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Waiting blocks until the child ends, hence the separate thread; it takes the pid by value
    // because it outlives this call.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace lm::game
