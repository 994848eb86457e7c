// The string a carrier leaves behind reaches as far as the carrier has come along its side.
#include "stages/stage2/string_line.h"

#include <gtest/gtest.h>

namespace lm::game {
namespace {

TEST(StringLine, CoversTheCarriersTravelAlongTheSideAndNoMore) {
    const Vec2 from{-4.22f, -1.56f}, to{4.18f, -1.57f}; // S1 to S2, 8.4 units
    const Vec2 start{-4.22f, -1.76f};                   // the carrier sits at S1's slot
    const struct {
        const char* what;
        Vec2 now;
        float covered;
    } cases[] = {
        {"not set off", start, 0},
        {"halfway", {-0.02f, -1.765f}, 4.2f},
        {"at the next peg", {4.18f, -1.77f}, 8.4f},
        {"past it (the carrier goes on to 5.43)", {5.43f, -1.8853f}, 8.4f},
        {"backwards", {-5.0f, -1.76f}, 0},
        {"only sideways", {-4.22f, 0.0f}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(covered(from, to, start, c.now), c.covered, 2e-3) << c.what;
}

TEST(StringLine, ASideOfNoLengthCoversNothing) {
    EXPECT_EQ(covered({1, 1}, {1, 1}, {0, 0}, {5, 5}), 0);
}

} // namespace
} // namespace lm::game
