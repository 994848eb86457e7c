#pragma once
// What the tests read from a run's trace: the sounds and bursts in order, the dumps of an
// object, its components and positions, and how often a log line came.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace lm::testing {

// The title's music, kept playing through every stage: never a stage's own effect.
inline constexpr const char* kKeptMusic = "Bgs";

inline bool is_effect(const nlohmann::json& e) {
    const std::string type = e.value("type", "");
    return (type == "sound" || type == "particle") && e["name"] != kKeptMusic;
}

// Sounds and bursts among `events` in order: "name" when started, "name stop" when stopped.
inline std::vector<std::string> effects(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (is_effect(e))
            out.push_back(e["name"].get<std::string>() + (e["action"] == "stop" ? " stop" : ""));
    return out;
}
inline std::vector<std::string> effects(const GameRun& run) { return effects(run.trace); }

// Sounds and bursts in order by name alone, started and stopped alike.
inline std::vector<std::string> effect_names(const GameRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.trace)
        if (is_effect(e)) out.push_back(e["name"].get<std::string>());
    return out;
}

// Every dump of the named object, in order.
inline std::vector<nlohmann::json> dumps(const GameRun& run, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.of("object"))
        if (e["name"] == name) out.push_back(e);
    return out;
}

// Component `i` of a dumped vector such as "world", "local" or "color".
inline double at(const nlohmann::json& dump, const char* field, int i) {
    return dump[field][i].get<double>();
}

inline bool has(const nlohmann::json& dump, const std::string& component) {
    const auto& c = dump["components"];
    return std::find(c.begin(), c.end(), component) != c.end();
}

// How many of the dumped object's components are `component` (effects add up, say).
inline long count_of(const nlohmann::json& dump, const std::string& component) {
    const auto& c = dump["components"];
    return std::count(c.begin(), c.end(), component);
}

inline long count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// Log lines that read `text`, among the trace's events `from` up to (not including) `to`
// (-1: the end).
inline long count_logs(const GameRun& run, const std::string& text, long from = 0, long to = -1) {
    long n = 0;
    if (to < 0) to = static_cast<long>(run.trace.size());
    for (long i = std::max(from, 0L); i < to; ++i) {
        const auto& e = run.trace[i];
        n += e["type"] == "log" && e.value("text", "") == text;
    }
    return n;
}

// The dump's vector `field` is (x, y) within `eps`; a missing dump fails the test.
inline void expect_xy(const nlohmann::json& dump, const char* field, double x, double y,
                      double eps = 1e-5) {
    ASSERT_FALSE(dump.is_null());
    EXPECT_NEAR(at(dump, field, 0), x, eps) << dump.dump();
    EXPECT_NEAR(at(dump, field, 1), y, eps) << dump.dump();
}

// The dump's vector `field` is (x, y, z) within `eps`; a missing dump fails the test.
inline void expect_xyz(const nlohmann::json& dump, const char* field, double x, double y, double z,
                       double eps = 1e-5) {
    ASSERT_FALSE(dump.is_null());
    EXPECT_NEAR(at(dump, field, 0), x, eps) << dump.dump();
    EXPECT_NEAR(at(dump, field, 1), y, eps) << dump.dump();
    EXPECT_NEAR(at(dump, field, 2), z, eps) << dump.dump();
}

// The object stands at (x, y) in the world within 1e-4 (positions that eased into place).
inline void expect_world(const nlohmann::json& dump, double x, double y) {
    expect_xy(dump, "world", x, y, 1e-4);
}

} // namespace lm::testing
