/*
 * Checks that bursts are read strictly from JSON and that the sparks of a burst can be worked out
 * for any moment. Text goes through parse_or_fail to a ParticleBurst, and sample asks for its
 * sparks at a given seed and time. No state is stepped between samples, so a test can jump
 * straight to 600 s or go back. The last test sends the game's own burst definitions down the same
 * path.
 */
#include "engine/particles/particle_burst.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace lm {
namespace {

using nlohmann::json;

// The failure is an EXPECT because an ASSERT cannot be used in a function that returns a value.
// The default burst lets the test go on after a definition is refused; text that is not JSON
// throws instead.
ParticleBurst parse_or_fail(const char* text) {
    std::string error;
    auto burst = parse_particle_burst(json::parse(text), error);
    EXPECT_TRUE(burst) << error;
    return burst.value_or(ParticleBurst{});
}

std::vector<Spark> sample(const ParticleBurst& b, std::uint32_t seed, double t) {
    std::vector<Spark> out;
    sample_burst(b, seed, t, out);
    return out;
}

// Compares floats exactly on purpose: the same seed and time must repeat a spark to the last bit,
// not just nearly.
bool same(const Spark& p, const Spark& q) {
    return p.x == q.x && p.y == q.y && p.size == q.size && p.rotation_deg == q.rotation_deg &&
           p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a && p.shape == q.shape;
}

TEST(ParseParticleBurst, ErrorsNameTheFieldAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each message starts with the field at fault, with an index inside a list, or with "burst"
    // when the whole value has the wrong type. Count and rate exclude each other, depending on the
    // emission. In the last case 1000 sparks a second living up to 5 s could mean 5000 alive at
    // once.
    const Case cases[] = {
        {R"("sparkle")", "burst: must be an object"},
        {R"({"duration": 1})", "count: missing"},
        {R"({"count": 0})", "count: must be a whole number between 1 and 2000"},
        {R"({"count": 5, "colour": ["#FFFFFF"]})", "colour: unknown field"},
        {R"({"count": 5, "colours": []})", "colours: must be a non-empty list of \"#RRGGBB\""},
        {R"({"count": 5, "colours": ["#FFE15C", "yellow"]})",
         "colours[1]: not a colour like \"#FFE15C\": \"yellow\""},
        {R"({"count": 5, "colours": ["#FFE15G"]})",
         "colours[0]: not a colour like \"#FFE15C\": \"#FFE15G\""},
        {R"({"count": 5, "shape": "heart"})", "shape: unknown shape 'heart'"},
        {R"({"count": 5, "emission": "drip"})", "emission: unknown emission 'drip'"},
        {R"({"count": 5, "lifetime": [1, 0.5]})", "lifetime: min is above max"},
        {R"({"count": 5, "lifetime": [0, 1]})", "lifetime: must lie between 0.01 and 60"},
        {R"({"count": 5, "speed": "fast"})", "speed: must be a number or [min, max]"},
        {R"({"count": 5, "spread": 400})", "spread: must be between 0 and 360"},
        {R"({"count": 5, "area": [1]})", "area: must be [width, height], neither negative"},
        {R"({"count": 5, "rate": 10})", "rate: only a spread emission has a rate"},
        {R"({"emission": "spread"})", "rate: a spread emission needs a rate"},
        {R"({"emission": "spread", "rate": 10, "count": 5})",
         "count: a spread emission is set by its rate"},
        {R"({"emission": "spread", "rate": 1000, "lifetime": [1, 5]})",
         "rate: too many live sparks"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_particle_burst(json::parse(c.text), error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A colour without alpha is opaque, and hex 80 is 128, so it reads as 128/255, about 0.502. A
// single number for the lifetime sets both ends of its range.
TEST(ParseParticleBurst, ReadsColoursWithAndWithoutAlpha) {
    const auto b = parse_or_fail(R"({"count": 3, "colours": ["#FF8000", "#00000080"],
                                     "shape": "star", "lifetime": 0.7})");
    ASSERT_EQ(b.colours.size(), 2u);
    EXPECT_FLOAT_EQ(b.colours[0].g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(b.colours[0].a, 1.0f);
    EXPECT_FLOAT_EQ(b.colours[1].a, 128 / 255.0f);
    EXPECT_EQ(b.shape, SparkShape::star);
    EXPECT_FLOAT_EQ(b.lifetime.min, 0.7f);
    EXPECT_FLOAT_EQ(b.lifetime.max, 0.7f);
}

// A count is born all at once, so its duration of 0.8 s adds nothing and the longest life of 0.6 s
// decides. A spread emission goes on for its 2 s, and a spark born at the end may live 1 s more,
// which makes 3.
TEST(BurstLength, LastBirthPlusLongestLife) {
    EXPECT_NEAR(
        burst_length(parse_or_fail(R"({"count": 5, "duration": 0.8, "lifetime": [0.4, 0.6]})")),
        0.6, 1e-6);
    const auto spread =
        parse_or_fail(R"({"emission": "spread", "rate": 10, "duration": 2, "lifetime": [0.5, 1]})");
    EXPECT_NEAR(burst_length(spread), 3.0, 1e-6);
    // Nothing is left at that time, and something is just before it.
    EXPECT_TRUE(sample(spread, 1, burst_length(spread)).empty());
    EXPECT_FALSE(sample(spread, 1, 1.9).empty());
}

// At 0.3 s all 20 sparks are alive, as the shortest life is 0.5 s. The comparison with the other
// seed relies on this: std::equal with three iterators needs the second list to be at least as
// long as the first.
TEST(SampleBurst, SameSeedAndTimeGiveTheSameSparksAndOtherSeedsDiffer) {
    const auto b = parse_or_fail(R"({"count": 20, "lifetime": [0.5, 1], "speed": [1, 3],
                                     "gravity": 4, "drag": 1, "spin": [30, 90],
                                     "colours": ["#FFE15C", "#FFFFFF", "#FF9AD5"]})");
    const auto a = sample(b, 7, 0.3);
    const auto again = sample(b, 7, 0.3);
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(again.size(), a.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), again.begin(), same));
    const auto other = sample(b, 8, 0.3);
    EXPECT_FALSE(std::equal(a.begin(), a.end(), other.begin(), same));
}

// A spark is still nearly opaque at half its life. Its life includes the start but not the end: at
// exactly 1.0 s it is gone, and before 0 it does not exist.
TEST(SampleBurst, SparksFadeToNothingAtTheEndOfLife) {
    const auto b = parse_or_fail(R"({"count": 10, "lifetime": 1.0, "speed": 1})");
    for (const Spark& s : sample(b, 3, 0.5))
        EXPECT_GT(s.a, 0.9f);
    for (const Spark& s : sample(b, 3, 0.999))
        EXPECT_LT(s.a, 0.01f);
    EXPECT_TRUE(sample(b, 3, 1.0).empty());
    EXPECT_TRUE(sample(b, 3, -0.1).empty());
}

// A spread of 0 leaves no random direction, so the path can be worked out by hand: at 0.5 s it is
// 2 * 0.5 - 2 * 0.25 = 0.5.
TEST(SampleBurst, MotionFollowsSpeedDirectionAndGravity) {
    // Straight up at 2 units/s against gravity 4: y = 2t - 2t^2, back at 0 when t = 1.
    const auto b = parse_or_fail(R"({"count": 1, "lifetime": 2, "speed": 2, "spread": 0,
                                     "gravity": 4})");
    const auto top = sample(b, 1, 0.5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_NEAR(top[0].x, 0, 1e-5);
    EXPECT_NEAR(top[0].y, 0.5, 1e-5);
    EXPECT_NEAR(sample(b, 1, 1.0)[0].y, 0, 1e-5);
    // Drag slows a spark to a stop: without gravity it never passes speed / drag.
    const auto slowed = parse_or_fail(R"({"count": 1, "lifetime": 20, "speed": 3, "spread": 0,
                                          "drag": 2})");
    // The limit is 3 / 2 = 1.5, and 15 s is long enough to be within the tolerance of it.
    EXPECT_NEAR(sample(slowed, 1, 15)[0].y, 1.5, 1e-4);
}

// The size changes evenly over the life: halfway it is (0.4 + 0.1) / 2 = 0.25.
TEST(SampleBurst, SizeGoesFromStartToEnd) {
    const auto b = parse_or_fail(R"({"count": 1, "lifetime": 1, "start_size": 0.4,
                                     "end_size": 0.1})");
    EXPECT_NEAR(sample(b, 1, 0.0)[0].size, 0.4f, 1e-6);
    EXPECT_NEAR(sample(b, 1, 0.5)[0].size, 0.25f, 1e-6);
}

TEST(SampleBurst, LoopsKeepEmittingAndOneShotsDoNot) {
    const char* spread = R"({"emission": "spread", "rate": 20, "duration": 1,
                             "lifetime": 0.5, "loop": %s})";
    char text[200];
    std::snprintf(text, sizeof text, spread, "true");
    const auto loop = parse_or_fail(text);
    std::snprintf(text, sizeof text, spread, "false");
    const auto once = parse_or_fail(text);
    // With rate 20 and lifetime 0.5 about ten sparks are alive at any time in a loop.
    for (double t : {0.7, 10.3, 600.6}) {
        // Each time is later than one lifetime or inside a later round, so the number alive has
        // settled. One spark more or less is allowed for births and deaths close to the sampled
        // moment.
        EXPECT_NEAR(static_cast<double>(sample(loop, 2, t).size()), 10, 1) << t;
    }
    EXPECT_NEAR(static_cast<double>(sample(once, 2, 0.7).size()), 10, 1);
    // The last birth is at most at 1 s and each life is 0.5 s, so nothing can be left after 1.5 s.
    EXPECT_TRUE(sample(once, 2, 1.6).empty());

    // A looping count bursts again at the start of each duration: 5.2 s is 0.2 s into a round and
    // shows its six sparks, while 5.6 s is past their life of 0.4 s.
    const auto bursts = parse_or_fail(R"({"count": 6, "duration": 1, "lifetime": 0.4,
                                          "loop": true})");
    EXPECT_EQ(sample(bursts, 2, 5.2).size(), 6u);
    EXPECT_TRUE(sample(bursts, 2, 5.6).empty()); // between two bursts
}

TEST(GameBursts, EveryBurstParsesAndEndsFaded) {
    std::ifstream in(std::string(LM_ASSET_DIR) + "/particles/bursts.json");
    ASSERT_TRUE(in) << "assets/particles/bursts.json";
    const json bursts = json::parse(in);
    // These names must be present. Others may be added to the file, and the loop below checks them
    // too.
    for (const char* name : {"sparkle", "stars", "star_pop", "cement", "water", "dust", "flower"}) {
        EXPECT_TRUE(bursts.contains(name)) << name;
    }
    for (const auto& [name, definition] : bursts.items()) {
        SCOPED_TRACE(name);
        std::string error;
        const auto b = parse_particle_burst(definition, error);
        ASSERT_TRUE(b) << error;
        EXPECT_FALSE(sample(*b, 11, 0.1).empty());
        // A looping burst starts again after its duration, so the check that it ends empty is made
        // for one-shots alone.
        if (!b->loop) {
            EXPECT_TRUE(sample(*b, 11, burst_length(*b)).empty());
        }
        for (const Spark& s : sample(*b, 11, 0.2)) {
            EXPECT_GE(s.a, 0.0f);
            EXPECT_LE(s.a, 1.0f);
            EXPECT_GT(s.size, 0.0f);
        }
    }
}

} // namespace
} // namespace lm
