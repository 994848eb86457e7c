#pragma once
// Reading content: errors name the file, the object path and the field.
#include "engine/core/math.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

class ContentError : public std::runtime_error {
  public:
    ContentError(const std::string& file, const std::string& path, const std::string& field,
                 const std::string& message)
        : std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") +
                             (field.empty() ? "" : field + ": ") + message),
          file_(file), path_(path), field_(field) {}
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& field() const { return field_; }

  private:
    std::string file_, path_, field_;
};

// The values a number field may take. Every number in content is finite and within ±1e6 unless
// its field says less; the window backend turns them into pixels.
struct Range {
    float lo, hi;
};
inline constexpr Range kAnyNumber{-1e6f, 1e6f};

// How deep objects and lists may nest in a content file (a scene object's children count two:
// the list and the object). Deeper files are bad content, found before anything is built.
inline constexpr int kMaxNesting = 64;

// Typed access to one JSON object of a content file.
class FieldReader {
  public:
    FieldReader(const nlohmann::json& j, std::string file, std::string path,
                std::string prefix = "");

    bool has(std::string_view key) const;
    float number(std::string_view key, float fallback, Range range = kAnyNumber) const;
    int integer(std::string_view key, int fallback) const; // within ±1e6
    bool boolean(std::string_view key, bool fallback) const;
    std::string string(std::string_view key, std::string_view fallback = "") const;
    std::vector<std::string> strings(std::string_view key) const;
    Vec3 vec3(std::string_view key, Vec3 fallback, Range range = kAnyNumber) const; // [x, y(, z)]
    Vec2 vec2(std::string_view key, Vec2 fallback, Range range = kAnyNumber) const;
    Color color(std::string_view key, Color fallback) const; // [r, g, b, a] 0..1 or "#rrggbb(aa)"
    FieldReader child(std::string_view key) const;           // a nested object
    const nlohmann::json& json() const { return *j_; }
    [[noreturn]] void fail(std::string_view key, const std::string& message) const;

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

  private:
    const nlohmann::json* get(std::string_view key) const;
    float checked(std::string_view key, const nlohmann::json& v, Range range) const;
    const nlohmann::json* j_;
    std::string file_, path_, prefix_;
};

// Reads a whole JSON file; a ContentError when it is missing, not JSON (a number beyond a
// double's range included, with the path to it) or nested deeper than kMaxNesting.
nlohmann::json read_json_file(const std::string& path, const std::string& shown_name);
// The same for text already in memory.
nlohmann::json parse_json_text(std::string_view text, const std::string& shown_name);

} // namespace lm
