/*
 * Parses content text into JSON and gives typed, range-checked access to one object at a time.
 * Text passes through a SAX reader that tracks its place in the document while forwarding events
 * to the library's own builder, so an error can name the spot. The value readers then look up a
 * key, settle for a fallback or an empty list when it is absent, and check type before range.
 */
#include "engine/content/fields.h"

#include "engine/content/hex_color.h"
#include "engine/content/text_file.h"

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>
#include <vector>

namespace lm {

// Keeps a pointer to j, not a copy, so the JSON must outlive this reader and the children made
// from it.
FieldReader::FieldReader(const nlohmann::json& j, std::string file, std::string path,
                         std::string prefix)
    : j_(&j), file_(std::move(file)), path_(std::move(path)), prefix_(std::move(prefix)) {
    if (!j.is_object()) throw ContentError(file_, path_, prefix_, "expected an object");
}

// Null means the key is absent; a key holding JSON null gives a non-null pointer and then fails
// the type check of whichever reader asked.
const nlohmann::json* FieldReader::get(std::string_view key) const {
    auto it = j_->find(std::string(key));
    return it == j_->end() ? nullptr : &*it;
}

void FieldReader::fail(std::string_view key, const std::string& message) const {
    throw ContentError(file_, path_, prefix_ + std::string(key), message);
}

bool FieldReader::has(std::string_view key) const { return get(key) != nullptr; }

namespace {
// A stream drops trailing zeros: 0.5 prints as 0.5, where std::to_string gives 0.500000.
std::string shown(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
} // namespace

float FieldReader::checked(std::string_view key, const nlohmann::json& v, Range range) const {
    const double d = v.get<double>();
    // Written as a negated test so that NaN fails too. The comparison is on the double, before
    // narrowing: 150 against {0, 100} fails with "must be from 0 to 100".
    if (!(d >= range.lo && d <= range.hi))
        fail(key, "must be from " + shown(range.lo) + " to " + shown(range.hi));
    return static_cast<float>(d);
}

float FieldReader::number(std::string_view key, float fallback, Range range) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_number()) fail(key, "expected a number");
    return checked(key, *v, range);
}

int FieldReader::integer(std::string_view key, int fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) fail(key, "expected a whole number");
    // Passing through float loses nothing here: it holds whole numbers exactly up to 16777216,
    // well past the 1e6 limit.
    return static_cast<int>(checked(key, *v, kAnyNumber));
}

bool FieldReader::boolean(std::string_view key, bool fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(key, "expected true or false");
    return v->get<bool>();
}

std::string FieldReader::string(std::string_view key, std::string_view fallback) const {
    const auto* v = get(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) fail(key, "expected a string");
    return v->get<std::string>();
}

std::vector<std::string> FieldReader::strings(std::string_view key) const {
    const auto* v = get(key);
    if (!v) return {};
    if (!v->is_array()) fail(key, "expected a list of strings");
    std::vector<std::string> out;
    for (const auto& e : *v) {
        if (!e.is_string()) fail(key, "expected a list of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

Vec3 FieldReader::vec3(std::string_view key, Vec3 fallback, Range range) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() < 2 || v->size() > 3) fail(key, "expected [x, y] or [x, y, z]");
    for (const auto& e : *v)
        if (!e.is_number()) fail(key, "expected numbers");
    // With two elements z comes from the fallback, unchecked: [2, 3] with a fallback z of 5 gives
    // {2, 3, 5}.
    return {checked(key, (*v)[0], range), checked(key, (*v)[1], range),
            v->size() == 3 ? checked(key, (*v)[2], range) : fallback.z};
}

Vec2 FieldReader::vec2(std::string_view key, Vec2 fallback, Range range) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        fail(key, "expected [x, y]");
    return {checked(key, (*v)[0], range), checked(key, (*v)[1], range)};
}

Color FieldReader::color(std::string_view key, Color fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (v->is_string()) {
        if (auto c = parse_hex_color(v->get<std::string>())) return *c;
        fail(key, "expected a colour like \"#RRGGBB\" or [r, g, b, a]");
    }
    if (!v->is_array() || v->size() != 4) fail(key, "expected a colour [r, g, b, a]");
    for (const auto& e : *v)
        if (!e.is_number()) fail(key, "expected numbers");
    constexpr Range kUnit{0, 1};
    return {checked(key, (*v)[0], kUnit), checked(key, (*v)[1], kUnit),
            checked(key, (*v)[2], kUnit), checked(key, (*v)[3], kUnit)};
}

// Unlike the value readers this has no fallback: an absent key is an error, so callers with an
// optional object ask has() first. The prefix grows by one name, so a bad size in a collider is
// reported as "collider.size".
FieldReader FieldReader::child(std::string_view key) const {
    const auto* v = get(key);
    if (!v || !v->is_object()) fail(key, "expected an object");
    return FieldReader(*v, file_, path_, prefix_ + std::string(key) + ".");
}

namespace {

// One pass over the text: it builds the document as it reads, stops at a nesting deeper than
// the limit and at a key given twice, and on any JSON error (a number beyond a double's range
// too) knows the path to it. (One pass, not a check and then a parse: reading the content is
// on the way to the window's first frame.)
class CheckedRead final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit CheckedRead(nlohmann::json& out) : dom_(out, false) {}

    std::string problem;
    // Where the parse stopped: inside a list that is the element after the last one read.
    std::string where() const {
        std::string out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            // Piece by piece: g++ 12 at -O3 warns (wrongly) of overlapping copies in
            // "[" + std::to_string(...).
            if (l.object) {
                if (!out.empty()) out += '.';
                out += l.key;
            } else {
                out += '[';
                // An outer list has already counted the element being read, since open() counts
                // before it pushes; the innermost list has not, hence the one added. A malformed
                // third value in "notes" leaves index at 1 and gives "notes[2]"; an error at
                // "wave" inside a third object finds index 2 and gives "notes[2].wave".
                out += std::to_string(l.index + (i + 1 == levels_.size() ? 1 : 0));
                out += ']';
            }
        }
        return out;
    }

    bool null() override { return value() && dom_.null(); }
    bool boolean(bool b) override { return value() && dom_.boolean(b); }
    bool number_integer(number_integer_t n) override { return value() && dom_.number_integer(n); }
    bool number_unsigned(number_unsigned_t n) override {
        return value() && dom_.number_unsigned(n);
    }
    bool number_float(number_float_t n, const string_t& text) override {
        return value() && dom_.number_float(n, text);
    }
    bool string(string_t& v) override { return value() && dom_.string(v); }
    bool binary(binary_t& v) override { return value() && dom_.binary(v); }
    bool start_object(std::size_t n) override { return open(true) && dom_.start_object(n); }
    bool key(string_t& k) override {
        // A key event comes only inside an object, so there is a level to update. The key is
        // stored before the duplicate test so that where() names the repeated key.
        Level& l = levels_.back();
        l.key = k;
        // JSON readers keep the last of two equal keys without a word: a second "tsk" cue or
        // burst would silently replace the first.
        if (!l.keys.insert(k).second) {
            problem = "the key \"" + k + "\" appears twice";
            return false;
        }
        return dom_.key(k);
    }
    bool end_object() override { return close() && dom_.end_object(); }
    bool start_array(std::size_t n) override { return open(false) && dom_.start_array(n); }
    bool end_array() override { return close() && dom_.end_array(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        problem = std::string("not valid JSON: ") + e.what();
        return false;
    }

  private:
    // One open object or list. Objects use key and keys, lists use index; -1 means no element yet,
    // so the first value makes it 0.
    struct Level {
        bool object;
        std::string key;
        long index = -1;
        std::set<std::string> keys;
    };
    bool value() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
        return true;
    }
    bool open(bool object) {
        // Counts the new container as an element of its parent, so it must run before the push
        // makes the container itself the innermost level.
        value();
        // Tested before the push, so with a limit of 64 the 64th level opens and the 65th fails,
        // before the builder sees it.
        if (static_cast<int>(levels_.size()) >= kMaxNesting) {
            problem = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
            return false;
        }
        levels_.push_back({object, "", -1, {}});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    std::vector<Level> levels_;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom_;
};

} // namespace

nlohmann::json read_json_file(const std::string& path, const std::string& shown_name) {
    std::string why;
    const auto text = read_text_file(path, &why);
    if (!text) throw ContentError(shown_name, "", "", why.empty() ? "cannot open the file" : why);
    return parse_json_text(*text, shown_name);
}

nlohmann::json parse_json_text(std::string_view text, const std::string& shown_name) {
    nlohmann::json out;
    CheckedRead read(out);
    // Text left over after the document is an error too. levels_ still stands as it was when the
    // parse stopped, so where() can be asked now; outside the outermost container it is empty and
    // ContentError leaves it out.
    if (!nlohmann::json::sax_parse(text, &read) || !read.problem.empty())
        throw ContentError(shown_name, read.where(), "",
                           read.problem.empty() ? "not valid JSON" : read.problem);
    return out;
}

} // namespace lm
