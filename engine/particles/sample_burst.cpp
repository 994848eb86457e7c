// Where each spark of a burst is at a given time: closed-form motion from hashed randoms.
#include "engine/particles/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lm {
namespace {

// The independent random numbers one spark draws.
enum class Draw : std::uint64_t {
    life,
    speed,
    angle,
    x,
    y,
    colour,
    rotation,
    spin,
    spin_sign,
    sway
};

// A uniform number in [0, 1) that depends only on the seed, the spark and what is drawn.
float uniform(std::uint32_t seed, std::uint64_t spark, Draw what) {
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (spark * 0x9E3779B97F4A7C15ull) ^
                      (static_cast<std::uint64_t>(what) * 0xD6E8FEB86659FD93ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777216.0f;
}

float lerp(ValueRange r, float u) { return r.min + (r.max - r.min) * u; }

float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// A quick rise at birth and a longer fade to nothing at the end of life.
float life_alpha(float age, float life) {
    const float fade_in = std::min(0.06f, 0.15f * life);
    const float fade_out = 0.35f * life;
    return smooth(age / fade_in) * smooth((life - age) / fade_out);
}

// Appends spark `id`, born at `birth`, if it is alive at time t.
void add_spark(const ParticleBurst& b, std::uint32_t seed, std::uint64_t id, double birth, double t,
               std::vector<Spark>& out) {
    const float life = lerp(b.lifetime, uniform(seed, id, Draw::life));
    const auto age = static_cast<float>(t - birth);
    if (age < 0 || age >= life) return;

    const float speed = lerp(b.speed, uniform(seed, id, Draw::speed));
    const float angle = (b.direction_deg + (uniform(seed, id, Draw::angle) - 0.5f) * b.spread_deg) *
                        std::numbers::pi_v<float> / 180;
    const float vx = speed * std::cos(angle), vy = speed * std::sin(angle);

    // Motion under drag k and gravity g: v(t) = (v0 + g/k) e^(-kt) - g/k, integrated.
    float travel = age; // the integral of e^(-kt) over the age
    float fall = 0.5f * b.gravity * age * age;
    if (b.drag > 0) {
        travel = (1 - std::exp(-b.drag * age)) / b.drag;
        fall = b.gravity * (age - travel) / b.drag;
    }
    const float sway_phase = uniform(seed, id, Draw::sway) * 2 * std::numbers::pi_v<float>;
    const float sway =
        b.sway * std::sin(2 * std::numbers::pi_v<float> * b.sway_hz * age + sway_phase);

    const auto& colour = b.colours[std::min(
        b.colours.size() - 1,
        static_cast<std::size_t>(uniform(seed, id, Draw::colour) * b.colours.size()))];
    const float spin = lerp(b.spin, uniform(seed, id, Draw::spin)) *
                       (uniform(seed, id, Draw::spin_sign) < 0.5f ? -1.0f : 1.0f);
    const float u = age / life;

    Spark s;
    s.x = (uniform(seed, id, Draw::x) - 0.5f) * b.area_width + vx * travel + sway;
    s.y = (uniform(seed, id, Draw::y) - 0.5f) * b.area_height + vy * travel - fall;
    s.size = b.start_size + (b.end_size - b.start_size) * u;
    s.rotation_deg = std::fmod(uniform(seed, id, Draw::rotation) * 360 + spin * age, 360.0f);
    s.r = colour.r;
    s.g = colour.g;
    s.b = colour.b;
    s.a = colour.a * life_alpha(age, life);
    s.shape = static_cast<int>(b.shape);
    out.push_back(s);
}

} // namespace

void sample_burst(const ParticleBurst& b, std::uint32_t seed, double t, std::vector<Spark>& out) {
    out.clear();
    if (t < 0 || b.colours.empty()) return;
    // Only sparks born within the longest lifetime before t can be alive.
    const double oldest_birth = t - b.lifetime.max;

    if (b.emission == Emission::burst) {
        const auto count = static_cast<std::uint64_t>(b.count);
        const double last_period = b.loop ? std::floor(t / b.duration) : 0;
        const double first_period = std::max(0.0, std::floor(oldest_birth / b.duration));
        for (double p = first_period; p <= last_period; ++p) {
            for (std::uint64_t i = 0; i < count; ++i) {
                add_spark(b, seed, static_cast<std::uint64_t>(p) * count + i, p * b.duration, t,
                          out);
            }
        }
        return;
    }

    // Spread: spark k is born at k / rate, for ever in a loop, else within the duration.
    const double total =
        b.loop ? std::numeric_limits<double>::infinity() : std::ceil(b.duration * b.rate);
    const double first = std::max(0.0, std::floor(oldest_birth * b.rate));
    const double last = std::min(total - 1, std::floor(t * b.rate));
    for (double k = first; k <= last; ++k) {
        add_spark(b, seed, static_cast<std::uint64_t>(k), k / b.rate, t, out);
    }
}

} // namespace lm
