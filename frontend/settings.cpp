/*
 * Builds the settings in layers: defaults first, then a JSON file, then key=value assignments in
 * the order given, so the later of two assignments to one key wins. Both sources find text keys in
 * one table and pass values through the same checks before storing them. A rejected file leaves
 * the defaults standing and adds a warning, while a rejected assignment ends the load. Checks
 * report through a SettingsProblem, which the loader turns into a message.
 */
#include "frontend/settings.h"

#include "engine/content/text_file.h"

#include "frontend/url_open.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace lm::game {

namespace {

using Text = std::optional<std::string> GameSettings::*;

struct TextKey {
    std::string_view key;
    Text field;
    bool may_be_empty;
};

// The file parser and the command line both reach their fields through these rows, so a new text
// setting needs only a row here, plus a rule in text_ok if its value is restricted.
constexpr TextKey kTextKeys[] = {
    {"BannerID", &GameSettings::banner_id, false},
    {"RewardedVideoId", &GameSettings::rewarded_video_id, false},
    {"PackageName", &GameSettings::package_name, true},
    {"StorePage", &GameSettings::store_page, false},
};
constexpr std::string_view kListKey = "InterstitialIds";

const TextKey* text_key(std::string_view key) {
    for (const TextKey& k : kTextKeys)
        if (k.key == key) return &k;
    return nullptr;
}

// Returns false in every case, so a bool function can return the call directly. parse_settings
// uses the comma operator to drop that false and return nullopt instead.
bool fail(SettingsProblem& problem, std::string_view key, std::string reason) {
    problem = {std::string(key), std::move(reason)};
    return false;
}

// Checks one text value for its key.
bool text_ok(const TextKey& k, const std::string& value, SettingsProblem& problem) {
    if (value.empty() && !k.may_be_empty) return fail(problem, k.key, "must not be empty");
    if (k.key == "StorePage" && !may_open_url(value))
        return fail(problem, k.key, "must be an https, http or market address");
    return true;
}

bool list_ok(const std::vector<std::string>& ids, SettingsProblem& problem) {
    if (ids.empty()) return fail(problem, kListKey, "needs at least one ad unit");
    for (const std::string& id : ids)
        if (id.empty()) return fail(problem, kListKey, "has an empty ad unit");
    return true;
}

// Empty pieces are kept so that list_ok can refuse them: "a,,b" gives "a", "" and "b", and an
// empty string gives one empty piece, not an empty list.
std::vector<std::string> split_commas(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        // Without a further comma the count is npos minus start, which is larger than what
        // remains, and substr cuts it to the rest of the text.
        out.emplace_back(s.substr(start, comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::optional<GameSettings> parse_settings(std::string_view json_text, SettingsProblem& problem) {
    const nlohmann::json j = nlohmann::json::parse(json_text, nullptr, false);
    if (j.is_discarded()) return fail(problem, "", "not valid JSON"), std::nullopt;
    if (!j.is_object()) return fail(problem, "", "expected a JSON object"), std::nullopt;
    GameSettings s;
    for (const auto& [key, value] : j.items()) {
        if (const TextKey* k = text_key(key)) {
            if (!value.is_string()) return fail(problem, key, "expected a string"), std::nullopt;
            const std::string text = value.get<std::string>();
            if (!text_ok(*k, text, problem)) return std::nullopt;
            s.*(k->field) = text;
        } else if (key == kListKey) {
            std::vector<std::string> ids;
            bool strings = value.is_array();
            if (strings)
                for (const auto& v : value) {
                    // Once one element is not a string the flag stays false, so no later element
                    // is read. An empty array gets past this test and is refused by list_ok.
                    strings = strings && v.is_string();
                    if (strings) ids.push_back(v.get<std::string>());
                }
            if (!strings) return fail(problem, key, "expected a list of strings"), std::nullopt;
            if (!list_ok(ids, problem)) return std::nullopt;
            s.interstitial_ids = std::move(ids);
        } else if (key != "_comment") {
            // A misspelled key rejects the file instead of going unnoticed. Only "_comment" is
            // skipped, whatever type its value has.
            return fail(problem, key, "unknown setting"), std::nullopt;
        }
    }
    return s;
}

bool apply_setting(GameSettings& settings, std::string_view assignment, SettingsProblem& problem) {
    const std::size_t eq = assignment.find('=');
    // The split is at the first equals sign, so "PackageName=a=b" stores "a=b", while "=b" has no
    // key and is refused.
    if (eq == std::string_view::npos || eq == 0) return fail(problem, "", "expected key=value");
    const std::string_view key = assignment.substr(0, eq);
    const std::string value(assignment.substr(eq + 1));
    if (const TextKey* k = text_key(key)) {
        if (!text_ok(*k, value, problem)) return false;
        settings.*(k->field) = value;
        return true;
    }
    if (key == kListKey) {
        std::vector<std::string> ids = split_commas(value);
        if (!list_ok(ids, problem)) return false;
        settings.interstitial_ids = std::move(ids);
        return true;
    }
    return fail(problem, key, "unknown setting");
}

std::string settings_file_path() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (std::string xdg = env_or_empty("XDG_CONFIG_HOME"); !xdg.empty())
        return xdg + "/little-mason/settings.json";
    if (std::string home = env_or_empty("HOME"); !home.empty())
        return home + "/.config/little-mason/settings.json";
    return {};
}

std::optional<GameSettings> load_settings(const std::string& file,
                                          const std::vector<std::string>& assignments,
                                          std::vector<std::string>& warnings, std::string& error) {
    GameSettings s;
    if (!file.empty()) {
        std::string why;
        if (const auto text = read_text_file(file, &why)) {
            SettingsProblem problem;
            if (auto parsed = parse_settings(*text, problem))
                s = std::move(*parsed);
            else
                warnings.push_back(file + ": " + (problem.key.empty() ? "" : problem.key + ": ") +
                                   problem.reason + "; using the default settings");
        } else if (!why.empty()) {
            // A missing file leaves the reason empty and so gives no warning; only a file that
            // could not be read gets here.
            warnings.push_back(file + ": " + why + "; using the default settings");
        }
    }
    for (const std::string& a : assignments) {
        SettingsProblem problem;
        if (!apply_setting(s, a, problem)) {
            error = "--set " + a + ": " + (problem.key.empty() ? "" : problem.key + ": ") +
                    problem.reason;
            return std::nullopt;
        }
    }
    return s;
}

} // namespace lm::game
