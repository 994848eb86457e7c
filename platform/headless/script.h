#pragma once
// Scripted input for headless runs: one command a line, '#' starts a comment.
//   wait S | press X Y | move X Y | release | glide X Y S | tap X Y
//   press-on NAME | tap-on NAME | back | key-down KEY | key-up KEY | dump NAME
// Coordinates are world units and reach the game unchanged. Numbers are finite; times are at
// most kMaxScriptSeconds and coordinates within ±kMaxScriptCoordinate (a line outside is bad).
// One finger, as a hand has: a press or a tap while the finger is down is a bad line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm::headless {

struct Command {
    enum class Kind {
        Wait,
        Press,
        Move,
        Release,
        Glide,
        Tap,
        PressOn,
        TapOn,
        Back,
        KeyDown,
        KeyUp,
        Dump
    } kind;
    float x = 0, y = 0;
    double seconds = 0;
    std::string name;
    int line = 0;
};

inline constexpr double kMaxScriptSeconds = 3600;    // one wait or glide: an hour of game time
inline constexpr double kMaxScriptCoordinate = 1000; // world units; the view is about 11 wide

// A token from a script, quoted for a message: at most 40 characters, anything unprintable or
// not plain ASCII written as \xNN, so a message stays one readable line.
std::string quote_token(std::string_view token);

struct ScriptError {
    int line;
    std::string message;
};

// Parses a whole script; on a bad line returns nothing and fills `error`.
std::optional<std::vector<Command>> parse_script(std::string_view text, ScriptError& error);

} // namespace lm::headless
