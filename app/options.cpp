/*
 * Turns the argument list into an Options in one pass, then checks what depends on the whole
 * command line. Options with a value fetch it through a lambda that moves the loop index along,
 * and numbers go through two strict readers that refuse trailing text and values out of range. The
 * first bad argument ends the parse with an empty result and a message in error, so a caller gets
 * a complete Options or none. Printing and exit statuses are left to the caller.
 */
#include "app/options.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace lm::app {

namespace {

// Accepts a whole decimal number within lo and hi, both included. strtoll reports overflow only
// through errno, which is why errno is cleared first. The end check refuses leftovers: "12a" stops
// at the "a" and fails. out is written even on failure, so use it only after true.
bool to_int(const std::string& s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && errno == 0 && end == s.c_str() + s.size() && out >= lo && out <= hi;
}

// Zero is allowed, negative numbers are not. isfinite turns away "inf", "nan" and numbers too big
// for a double, which strtod returns as infinity, so no errno check is needed for those.
bool to_double(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) && out >= 0;
}

} // namespace

std::string usage() {
    return "Usage: little-mason [options]\n"
           "  Little Mason: build a house, stage by stage. Opens a window at the title.\n"
           "\n"
           "  --scene N          start at stage N (1 to 10; 0 is the title)\n"
           "  --headless         run without a window, at a fixed step\n"
           "  --script FILE      play scripted input (see docs/headless.md)\n"
           "  --trace FILE       write the run's events as JSON Lines\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --fps N            frames per second of a fixed-step run (default 60)\n"
           "  --seed N           seed of the random numbers (default 12345)\n"
           "  --assets DIR       the content folder\n"
           "  --screenshot FILE  write a PNG of the last frame when the run ends (window)\n"
           "  --size WxH         window size in pixels (default 1200x800)\n"
           "  --fullscreen       start full screen (F11 or Alt+Enter toggles it)\n"
           "  --set KEY=VALUE    a setting: BannerID, RewardedVideoId, PackageName,\n"
           "                     InterstitialIds (a,b,c) or StorePage (again for more)\n"
           "  --prefs FILE       read the stored preferences from FILE\n"
           "  --fast             play a script in the window as fast as it goes, not in real time\n"
           "  --contact-sheet FILE  write one PNG of every --sheet-row scene, a row each\n"
           "  --sheet-row N=SCRIPT  stage N (0 the title) played through SCRIPT\n"
           "  --help, --version\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value, whatever it looks like: in "--trace --fast" the
        // file is named "--fast". Advancing i here keeps the loop from reading the value as an
        // option of its own. The reference a still names the option, which the message relies on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        double d = 0;
        // Help and version only set a flag and the loop goes on, so a bad argument after them
        // still fails the whole parse. When an option with a single value is repeated, the last
        // one wins.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (!to_int(v, 0, 10, n))
                return error = "--scene takes a stage number from 0 to 10", std::nullopt;
            o.scene = static_cast<int>(n);
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script_file = v;
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            o.trace_file = v;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!to_double(v, d))
                return error = "--seconds takes a number of seconds", std::nullopt;
            o.seconds = d;
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            if (!to_int(v, 1, 1000, n)) return error = "--fps takes 1 to 1000", std::nullopt;
            o.fps = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!to_int(v, 0, 4294967295L, n))
                return error = "--seed takes a whole number", std::nullopt;
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assets = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            // The search for '=' runs first and proves the string is not empty, which front()
            // needs. An empty key is refused, but an empty value such as "BannerID=" passes; key
            // names are not checked here.
            if (v.find('=') == std::string::npos || v.front() == '=')
                return error = "--set takes KEY=VALUE", std::nullopt;
            o.settings.push_back(v);
        } else if (a == "--prefs") {
            if (!value(v)) return std::nullopt;
            o.prefs_file = v;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--contact-sheet") {
            if (!value(v)) return std::nullopt;
            o.contact_sheet = v;
        } else if (a == "--sheet-row") {
            if (!value(v)) return std::nullopt;
            const auto eq = v.find('=');
            // Splits at the first '=', so a script's name may hold more of them: "4=a=b.txt" is
            // stage 4 with script "a=b.txt". The test for a missing '=' must stay first, as the
            // other two use eq as a position. "=x" fails because to_int refuses empty text, and
            // "4=" because no script follows.
            if (eq == std::string::npos || !to_int(v.substr(0, eq), 0, 10, n) || eq + 1 == v.size())
                return error = "--sheet-row takes N=SCRIPT, N a stage number from 0 to 10",
                       std::nullopt;
            o.sheet_rows.push_back({static_cast<int>(n), v.substr(eq + 1)});
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // For "1200x800" the 'x' is at 4, giving "1200" and "800". A second 'x' stays in the
            // height text and makes to_int fail. Each side must be from 64 to 16384 pixels.
            if (x == std::string::npos || !to_int(v.substr(0, x), 64, 16384, w) ||
                !to_int(v.substr(x + 1), 64, 16384, h))
                return error = "--size takes WIDTHxHEIGHT", std::nullopt;
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Lets later code tell a size that was asked for from the default, even when the
            // numbers are the same.
            o.size_given = true;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // A screenshot is written at the end of the run: a folder that is not there is found now,
    // not after the whole run.
    if (o.screenshot) {
        const std::filesystem::path folder = std::filesystem::path(*o.screenshot).parent_path();
        std::error_code ec;
        // A bare file name has an empty parent path and means the current folder, so it is not
        // looked up. With ec the lookup does not throw; a folder that cannot be examined is
        // reported as not there.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return error = "--screenshot: there is no folder " + folder.string(), std::nullopt;
    }
    // Checked after the loop so that --sheet-row may come before or after --contact-sheet.
    if (o.contact_sheet && o.sheet_rows.empty())
        return error = "--contact-sheet needs at least one --sheet-row", std::nullopt;
    return o;
}

} // namespace lm::app
