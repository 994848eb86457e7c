/*
 * Turns the JSON description of a particle burst into a checked ParticleBurst, or into nothing
 * plus an error text. Fields are read one by one through BurstReader, which leaves the default in
 * place when a key is absent and records a failure when a value is bad. Rules that tie several
 * fields together run only after each field has passed by itself. The limits set here are what
 * sample_burst relies on later, such as a duration above zero and a bounded number of live sparks.
 */
#include "engine/particles/particle_burst.h"

#include "engine/content/definition_reader.h"
#include "engine/content/hex_color.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lm {
namespace {

using nlohmann::json;

// Each key that parse_particle_burst reads has to appear here, since f.only checks the object
// against this list and unknown fields are errors.
constexpr std::array<std::string_view, 19> kFields{
    "count",     "duration", "loop",    "emission", "rate",   "lifetime",   "speed",
    "direction", "spread",   "gravity", "drag",     "area",   "start_size", "end_size",
    "colours",   "shape",    "spin",    "sway",     "sway_hz"};

// A cap on live sparks per burst, so a typo cannot stall a frame.
constexpr double kMaxLiveSparks = 2000;

// The burst's own kinds of field on top of the shared reads.
class BurstReader : public DefinitionReader {
  public:
    BurstReader(const json& object, std::string& error) : DefinitionReader(object, "", error) {}

    // An absent key or a bad value leaves out untouched, so the caller's default survives. A
    // number written as 5.0 is refused too, because the JSON library stores it as a float.
    void integer(std::string_view key, int& out, int lo, int hi) {
        if (!has(key)) return;
        const json& v = at(key);
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
            fail(key, "must be a whole number between " + bounds(lo, hi));
            return;
        }
        out = v.get<int>();
    }

    // [a, b] with lo <= a <= b <= hi, or one number for both.
    void range(std::string_view key, ValueRange& out, double lo, double hi) {
        if (!has(key)) return;
        const json& v = at(key);
        const bool pair = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
        if (!pair && !v.is_number()) {
            fail(key, "must be a number or [min, max]");
            return;
        }
        const double a = pair ? v[0].get<double>() : v.get<double>();
        const double b = pair ? v[1].get<double>() : a;
        // Checks only the outer ends; together with the a > b test below this gives lo <= a <= b
        // <= hi. With limits 0 to 100, [5, 2] passes here and is refused there.
        if (!(a >= lo && b <= hi)) {
            fail(key, "must lie between " + bounds(lo, hi));
            return;
        }
        if (a > b) {
            fail(key, "min is above max");
            return;
        }
        out = {static_cast<float>(a), static_cast<float>(b)};
    }

    template <typename E, std::size_t N>
    void choice(std::string_view key, E& out,
                const std::array<std::pair<std::string_view, E>, N>& names) {
        if (!has(key)) return;
        const json& v = at(key);
        // A value that is not a string is turned into its JSON text, so 3 fails below as unknown
        // '3' instead of throwing on the conversion.
        const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
        for (const auto& [name, value] : names) {
            if (name == s) {
                out = value;
                return;
            }
        }
        fail(key, "unknown " + std::string(key) + " '" + s + "'");
    }
};

std::optional<SparkColour> parse_colour(std::string_view text) {
    const auto c = parse_hex_color(text);
    if (!c) return std::nullopt;
    return SparkColour{c->r, c->g, c->b, c->a};
}

void read_colours(const json& j, BurstReader& f, std::vector<SparkColour>& out) {
    if (!f.has("colours")) return;
    const json& list = j.at("colours");
    if (!list.is_array() || list.empty()) {
        f.fail("colours", "must be a non-empty list of \"#RRGGBB\"");
        return;
    }
    // Cleared only once the list is known to be usable, so given colours replace the default white
    // instead of joining it.
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string key = "colours[" + std::to_string(i) + "]";
        const auto colour =
            list[i].is_string() ? parse_colour(list[i].get<std::string>()) : std::nullopt;
        if (!colour) {
            f.fail(key, "not a colour like \"#FFE15C\": " + list[i].dump());
            return;
        }
        out.push_back(*colour);
    }
}

} // namespace

std::optional<ParticleBurst> parse_particle_burst(const nlohmann::json& j, std::string& error) {
    error.clear();
    if (!j.is_object()) {
        error = "burst: must be an object";
        return std::nullopt;
    }
    // These names are the accepted JSON spellings; a new enum value cannot be chosen from content
    // until it is added here.
    constexpr std::array<std::pair<std::string_view, Emission>, 2> kEmissions{
        {{"burst", Emission::burst}, {"spread", Emission::spread}}};
    constexpr std::array<std::pair<std::string_view, SparkShape>, 2> kShapes{
        {{"dot", SparkShape::dot}, {"star", SparkShape::star}}};

    BurstReader f(j, error);
    ParticleBurst b;
    f.only(kFields);
    f.integer("count", b.count, 1, static_cast<int>(kMaxLiveSparks));
    f.number("duration", b.duration, 0.01, 600);
    f.boolean("loop", b.loop);
    f.choice("emission", b.emission, kEmissions);
    f.number("rate", b.rate, 0.01, kMaxLiveSparks);
    f.range("lifetime", b.lifetime, 0.01, 60);
    f.range("speed", b.speed, 0, 100);
    f.number("direction", b.direction_deg, -360, 360);
    f.number("spread", b.spread_deg, 0, 360);
    f.number("gravity", b.gravity, -100, 100);
    f.number("drag", b.drag, 0, 100);
    if (f.has("area")) {
        // A ValueRange serves here as a plain pair, min for width and max for height, so [3, 1] is
        // valid although its first number is larger.
        ValueRange area;
        const json& a = j.at("area");
        if (a.is_array() && a.size() == 2 && a[0].is_number() && a[1].is_number() &&
            a[0].get<double>() >= 0 && a[1].get<double>() >= 0) {
            area = {a[0].get<float>(), a[1].get<float>()};
        } else {
            f.fail("area", "must be [width, height], neither negative");
        }
        b.area_width = area.min;
        b.area_height = area.max;
    }
    f.number("start_size", b.start_size, 0, 20);
    f.number("end_size", b.end_size, 0, 20);
    read_colours(j, f, b.colours);
    f.choice("shape", b.shape, kShapes);
    f.range("spin", b.spin, 0, 3600);
    f.number("sway", b.sway, 0, 20);
    f.number("sway_hz", b.sway_hz, 0, 20);
    // Stops before the combined checks, which divide by duration and multiply rates and lifetimes
    // that must already be within their limits.
    if (!f.ok()) return std::nullopt;

    if (b.emission == Emission::spread) {
        // Asks whether the key was written, not what b holds: count defaults to 20 and rate to 0,
        // so the values cannot tell a missing field from a given one.
        if (!f.has("rate")) f.fail("rate", "a spread emission needs a rate");
        if (f.has("count")) f.fail("count", "a spread emission is set by its rate");
        // Sparks alive at once are at most about rate times longest life: 100 per second living up
        // to 2 seconds gives 200.
        if (b.rate * b.lifetime.max > kMaxLiveSparks) f.fail("rate", "too many live sparks");
    } else {
        if (!f.has("count")) f.fail("count", "missing");
        if (f.has("rate")) f.fail("rate", "only a spread emission has a rate");
        // Periods overlap when sparks outlive the duration. With count 100, duration 1 and a
        // longest life of 2.5, ceil(2.5 / 1 + 1) is 4 periods, so 400 sparks are assumed. A burst
        // that does not loop is already bounded by the limit on count.
        if (b.loop && b.count * std::ceil(b.lifetime.max / b.duration + 1) > kMaxLiveSparks)
            f.fail("count", "too many live sparks");
    }
    if (!f.ok()) return std::nullopt;
    return b;
}

double burst_length(const ParticleBurst& b) {
    if (b.loop) return b.duration;
    // With duration 2 and a longest life of 1.5, spread emission lasts 3.5 seconds and burst
    // emission 1.5. The longest life is used whatever the seed draws, so no spark is cut off.
    const double last_birth = b.emission == Emission::spread ? b.duration : 0.0;
    return last_birth + b.lifetime.max;
}

} // namespace lm
