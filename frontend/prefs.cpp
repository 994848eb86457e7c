/*
 * Turns the text of a JSON object into a map of ints and answers lookups by key. Reading a file
 * only adds the disk step in front of the parser, and the path helper works from the environment
 * without checking that the file exists.
 */
#include "frontend/prefs.h"

#include "engine/content/text_file.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

namespace lm::game {

StoredPrefs StoredPrefs::parse(std::string_view json_text, std::string& problem) {
    const nlohmann::json j = nlohmann::json::parse(json_text, nullptr, false);
    StoredPrefs prefs;
    if (j.is_discarded() || !j.is_object()) {
        problem = "expected a JSON object";
        return prefs;
    }
    for (const auto& [key, value] : j.items()) {
        // The type test comes first because reading a string or a list as a number would throw. A
        // value written as 1.0 is a float to the parser, so it is refused too.
        if (!value.is_number_integer() ||
            value.get<long long>() < std::numeric_limits<int>::min() ||
            value.get<long long>() > std::numeric_limits<int>::max()) {
            problem = key + ": expected a whole number";
            // Drops the entries already stored, so one bad value leaves no half-read set.
            return {};
        }
        prefs.values_[key] = value.get<int>();
    }
    return prefs;
}

StoredPrefs StoredPrefs::read_file(const std::string& path, std::string& problem) {
    std::string why;
    const auto text = read_text_file(path, &why);
    if (!text) {
        problem = why; // empty when there is no such file: nothing stored yet
        return {};
    }
    return parse(*text, problem);
}

std::optional<int> StoredPrefs::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string prefs_file_path() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/little-mason/prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/little-mason/prefs.json";
    return {};
}

} // namespace lm::game
