#pragma once
// A particle burst is an emitter description (content in assets/particles/bursts.json).
// Its sparks are never stored: sample_burst computes where every spark is at a given time
// from the definition and a seed, so playing costs no state and drawing is repeatable.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lm {

enum class SparkShape { dot = 0, star = 1 };

enum class Emission {
    burst,  // `count` sparks at the start (of every period, for a loop)
    spread, // `rate` sparks per second through the duration (for ever, for a loop)
};

struct SparkColour {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ValueRange {
    float min = 0, max = 0;
};

// JSON names match the fields, except "direction" and "spread" (degrees), "area" as
// [width, height], ranges as [min, max] or one number, "emission" "burst"/"spread" and
// "shape" "dot"/"star".
struct ParticleBurst {
    int count = 20;
    double duration = 1; // seconds of emission; a loop repeats this period
    bool loop = false;
    Emission emission = Emission::burst;
    double rate = 0;                          // sparks per second, spread emission only
    ValueRange lifetime{0.5f, 1.0f};          // seconds
    ValueRange speed{1, 2};                   // world units per second at birth
    float direction_deg = 90;                 // centre of the emission cone; 90 is up
    float spread_deg = 360;                   // full width of the cone
    float gravity = 0;                        // units/s^2 pulling down (negative lifts)
    float drag = 0;                           // 1/s: how fast sparks lose their start speed
    float area_width = 0, area_height = 0;    // sparks are born anywhere in this box
    float start_size = 0.2f, end_size = 0.1f; // world units across
    std::vector<SparkColour> colours{SparkColour{}};
    SparkShape shape = SparkShape::dot;
    ValueRange spin{0, 0};       // degrees per second (random sign)
    float sway = 0, sway_hz = 0; // side-to-side drift, for floating petals
};

// One spark, relative to the emitter, in world units.
struct Spark {
    float x, y, size, rotation_deg;
    float r, g, b, a;
    int shape; // a SparkShape
};

// Parses one burst; on failure returns nothing and sets error to "<field>: <reason>".
// Colours are "#RRGGBB" or "#RRGGBBAA". Unknown fields are errors; '_' fields are comments.
std::optional<ParticleBurst> parse_particle_burst(const nlohmann::json& j, std::string& error);

// Seconds after play when a one-shot burst has stopped by itself: when its last spark has
// faded, i.e. the last birth (0 for burst emission, the duration for spread emission) plus
// the longest lifetime. Loops never stop by themselves; for them this is their period.
double burst_length(const ParticleBurst& burst);

// Replaces `out` with the sparks alive t seconds after play. Pure: the same definition,
// seed and time always give the same sparks. Sparks fade in briefly at birth and fade out
// to nothing at the end of their life.
void sample_burst(const ParticleBurst& burst, std::uint32_t seed, double t,
                  std::vector<Spark>& out);

} // namespace lm
