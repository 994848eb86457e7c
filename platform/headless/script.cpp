/*
 * Turns script text into a list of commands in line order, stopping at the first bad line so that
 * a caller never gets half a script. Each line loses its comment and outer blanks, its first word
 * is looked up in a table, and the table row decides whether the rest is read as a name or as
 * numbers. Ranges and the finger's state are checked here, before the game runs; whether a named
 * object exists is only found out when the player executes the line.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace lm::headless {

namespace {

// Shortens the view without copying, so the result still points into the script's text. Dropping
// '\r' lets files with CRLF line ends parse like the others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parse_number(std::string_view word, double& out) {
    if (word.empty()) return false;
    // from_chars for double is in libstdc++ 11+; strtod keeps the web build's libc++ happy too.
    std::string copy(word);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // The whole word must be consumed, so "1.5x" fails although strtod reads 1.5 from it. The
    // finite test turns away "nan", "inf" and overflowing values such as "1e999".
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

} // namespace

std::string quote_token(std::string_view token) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
        // Unsigned, because a negative char would index outside the hex table below. Byte 0xc3
        // gives 12 and 3, written as \xc3.
        const auto c = static_cast<unsigned char>(token[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += '"';
    // The limit counts bytes of the token, not of the output: 41 plain letters show the first 40
    // and then "(41 bytes)".
    if (token.size() > kShown) out += " (" + std::to_string(token.size()) + " bytes)";
    return out;
}

namespace {

struct Syntax {
    std::string_view word;
    Command::Kind kind;
    int numbers;   // how many numbers follow
    bool has_name; // the rest of the line is an object name
};

constexpr Syntax kSyntax[] = {
    {"wait", Command::Kind::Wait, 1, false},       {"press", Command::Kind::Press, 2, false},
    {"move", Command::Kind::Move, 2, false},       {"release", Command::Kind::Release, 0, false},
    {"glide", Command::Kind::Glide, 3, false},     {"tap", Command::Kind::Tap, 2, false},
    {"press-on", Command::Kind::PressOn, 0, true}, {"tap-on", Command::Kind::TapOn, 0, true},
    {"back", Command::Kind::Back, 0, false},       {"dump", Command::Kind::Dump, 0, true},
    {"key-down", Command::Kind::KeyDown, 0, true}, {"key-up", Command::Kind::KeyUp, 0, true},
};

} // namespace

namespace {

// The script's one finger, as a hand has it: a press (or a tap) while it is down is a bad line.
bool press_while_down(const Command& c, int& down_since, ScriptError& error) {
    using K = Command::Kind;
    // A tap is refused while the finger is down but never recorded as holding it, since the player
    // lifts it on the next frame before reading another command.
    const bool presses =
        c.kind == K::Press || c.kind == K::PressOn || c.kind == K::Tap || c.kind == K::TapOn;
    if (presses && down_since) {
        error = {c.line, "the finger is already down (pressed on line " +
                             std::to_string(down_since) + "): release it first"};
        return true;
    }
    if (c.kind == K::Press || c.kind == K::PressOn) down_since = c.line;
    if (c.kind == K::Release) down_since = 0;
    return false;
}

} // namespace

std::optional<std::vector<Command>> parse_script(std::string_view text, ScriptError& error) {
    std::vector<Command> out;
    int line_no = 0;
    int down_since = 0; // the line whose press holds the finger down; 0 while it is up
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline empties the text, which ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        // Cut before trimming, so blanks ahead of the '#' go too. It also means that no object or
        // key name can contain '#'.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        const std::size_t sp = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, sp);
        // Blanks inside the rest are kept: "tap-on Big Door" names "Big Door".
        std::string_view rest = sp == std::string_view::npos ? "" : trim(line.substr(sp));
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (s.word == word) syntax = &s;
        if (!syntax) {
            error = {line_no, "unknown command " + quote_token(word)};
            return std::nullopt;
        }
        Command c{syntax->kind};
        c.line = line_no;
        if (syntax->has_name) {
            if (rest.empty()) {
                error = {line_no, std::string(word) + (syntax->kind == Command::Kind::KeyDown ||
                                                               syntax->kind == Command::Kind::KeyUp
                                                           ? " needs a key name"
                                                           : " needs an object name")};
                return std::nullopt;
            }
            c.name = std::string(rest);
        } else {
            std::istringstream in{std::string(rest)};
            std::vector<double> numbers;
            std::string w;
            while (in >> w) {
                double v = 0;
                if (!parse_number(w, v)) {
                    error = {line_no, quote_token(w) + " is not a number"};
                    return std::nullopt;
                }
                numbers.push_back(v);
            }
            // Must come before the numbers are indexed below; extra numbers are refused as well as
            // missing ones.
            if (static_cast<int>(numbers.size()) != syntax->numbers) {
                error = {line_no, std::string(word) + " takes " + std::to_string(syntax->numbers) +
                                      " number(s)"};
                return std::nullopt;
            }
            // Commands with two or more numbers start with a point. "glide 2 3 0.5" goes to (2, 3)
            // in half a second.
            if (syntax->numbers >= 2) {
                if (std::fabs(numbers[0]) > kMaxScriptCoordinate ||
                    std::fabs(numbers[1]) > kMaxScriptCoordinate) {
                    error = {line_no, "a point lies within ±" +
                                          std::to_string(static_cast<int>(kMaxScriptCoordinate)) +
                                          " world units"};
                    return std::nullopt;
                }
                c.x = static_cast<float>(numbers[0]);
                c.y = static_cast<float>(numbers[1]);
            }
            if (syntax->kind == Command::Kind::Wait) c.seconds = numbers[0];
            if (syntax->kind == Command::Kind::Glide) c.seconds = numbers[2];
            // Kinds without a time keep 0 seconds and pass both checks.
            if (c.seconds < 0) {
                error = {line_no, "a time cannot be negative"};
                return std::nullopt;
            }
            if (c.seconds > kMaxScriptSeconds) {
                error = {line_no, "a time is at most " +
                                      std::to_string(static_cast<int>(kMaxScriptSeconds)) +
                                      " seconds"};
                return std::nullopt;
            }
        }
        // Runs before the command is moved into the list, as it still reads the kind and line.
        if (press_while_down(c, down_since, error)) return std::nullopt;
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace lm::headless
