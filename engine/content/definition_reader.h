#pragma once
// Reads the optional fields of one JSON object of a sound cue or particle burst definition,
// keeping only the first problem, as "<path>.<field>: <reason>". Each read after a problem
// changes nothing, so a parser can run its reads in order and look at ok() once.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace lm {

class DefinitionReader {
  public:
    DefinitionReader(const nlohmann::json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    bool ok() const { return error_.empty(); }
    bool has(std::string_view key) const { return object_.contains(key); }
    const nlohmann::json& at(std::string_view key) const { return object_.at(key); }

    bool fail(std::string_view key, std::string_view reason) {
        if (ok()) error_ = name(key) + ": " + std::string(reason);
        return false;
    }

    // Fields starting with '_' are comments.
    bool only(std::span<const std::string_view> allowed) {
        for (const auto& [key, value] : object_.items()) {
            if (key.starts_with('_')) continue;
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return fail(key, "unknown field");
        }
        return true;
    }

    // A number within [lo, hi]; when absent the default stays.
    template <typename T> bool number(std::string_view key, T& out, double lo, double hi) {
        if (!has(key)) return true;
        const nlohmann::json& v = at(key);
        if (!v.is_number()) return fail(key, "must be a number");
        const double x = v.get<double>();
        if (!(x >= lo && x <= hi)) return fail(key, "must be between " + bounds(lo, hi));
        out = static_cast<T>(x);
        return true;
    }

    bool boolean(std::string_view key, bool& out) {
        if (!has(key)) return true;
        if (!at(key).is_boolean()) return fail(key, "must be true or false");
        out = at(key).get<bool>();
        return true;
    }

    // "lo and hi", each without trailing zeros.
    static std::string bounds(double lo, double hi) { return text(lo) + " and " + text(hi); }

  private:
    static std::string text(double x) {
        std::string s = std::to_string(x);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.ends_with('.')) s.pop_back();
        return s;
    }
    std::string name(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    const nlohmann::json& object_;
    std::string path_;
    std::string& error_;
};

} // namespace lm
