#include "platform/sdl/turn_box.h"

#include <gtest/gtest.h>

namespace lm::sdl {
namespace {

struct TurnCase {
    float angle_cw;
    bool flip_x, flip_y;
    int w, h;
    // where the art's top-left corner (0, 0) lands in the raster
    double corner_x, corner_y;
};

TEST(TurnBox, RasterHoldsTheTurnedBoxAndMapsCornersRight) {
    const TurnCase cases[] = {
        {0, false, false, 40, 20, 0, 0},
        {90, false, false, 20, 40, 20, 0},  // clockwise on screen: top-left goes top-right
        {-90, false, false, 20, 40, 0, 40}, // counter-clockwise: top-left goes bottom-left
        {180, false, false, 40, 20, 40, 20},
        {0, true, false, 40, 20, 40, 0}, // mirrored: the left edge is drawn on the right
        {0, false, true, 40, 20, 0, 20},
        {90, true, false, 20, 40, 20, 40},
    };
    for (const TurnCase& c : cases) {
        const TurnedBox t = turn_box(40, 20, c.angle_cw, c.flip_x, c.flip_y);
        SCOPED_TRACE(testing::Message() << c.angle_cw << " flip " << c.flip_x << c.flip_y);
        EXPECT_EQ(t.w, c.w);
        EXPECT_EQ(t.h, c.h);
        EXPECT_NEAR(t.box_to_raster.map_x(0, 0), c.corner_x, 1e-6);
        EXPECT_NEAR(t.box_to_raster.map_y(0, 0), c.corner_y, 1e-6);
        // The box's centre is the raster's centre.
        EXPECT_NEAR(t.box_to_raster.map_x(20, 10), t.w / 2.0, 1e-6);
        EXPECT_NEAR(t.box_to_raster.map_y(20, 10), t.h / 2.0, 1e-6);
    }
}

TEST(TurnBox, OddAnglesGetABoundingRaster) {
    const TurnedBox t = turn_box(100, 100, 45, false, false);
    EXPECT_EQ(t.w, 142); // 100 * sqrt(2), rounded up
    EXPECT_EQ(t.h, 142);
}

} // namespace
} // namespace lm::sdl
