#include "engine/render/raster_size.h"

#include <gtest/gtest.h>

#include <vector>

namespace lm {
namespace {

TEST(RasterSize, StepsCoverTheRequestWithinNinePercent) {
    for (float px = 1; px < 3000; px *= 1.013f) {
        const int r = raster_pixels(px);
        EXPECT_GE(r, static_cast<int>(px)) << px;
        EXPECT_LE(r, px * 1.095f + 1) << px;
    }
}

TEST(RasterSize, NearbySizesShareAStep) {
    // A tween from 100 to 104 pixels should not need five rasters.
    EXPECT_EQ(raster_bucket(100.5f), raster_bucket(103.5f));
    EXPECT_LE(raster_pixels(1e6f), kMaxRasterPixels);
    EXPECT_EQ(raster_pixels(0), 1);
}

} // namespace
} // namespace lm

namespace lm {
namespace {

// What a box asks for, frame by frame, and which raster it is given.
struct Ask {
    int frame; // frames are counted from 1; each ask happens in its frame
    int size;  // a square box
    bool made; // the exact raster exists already
    int gets;  // the raster's side
};

TEST(RasterSizes, BoxesGetTheirOwnSizeOnceSteadyAndAStepMeanwhile) {
    const int step111 = raster_pixels(111), step115 = raster_pixels(115);
    ASSERT_NE(step111, 111);
    const struct {
        const char* what;
        std::vector<Ask> asks;
    } cases[] = {
        {"art seen for the first time", {{1, 111, false, 111}}},
        {"a new size, then held",
         {{1, 100, false, 100}, {2, 111, false, step111}, {3, 111, false, 111}}},
        {"a gap starts again",
         {{1, 100, false, 100}, {2, 111, false, step111}, {4, 111, false, step111}}},
        {"growing every frame",
         {{1, 100, false, 100}, {2, 111, false, step111}, {3, 115, false, step115}}},
        {"made already", {{1, 100, false, 100}, {2, 111, true, 111}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RasterSizes sizes;
        for (const Ask& a : c.asks) {
            while (static_cast<int>(sizes.frame()) < a.frame)
                sizes.next_frame();
            const RasterKey k =
                sizes.upright("a.svg", {a.size, a.size}, [&](const RasterKey&) { return a.made; });
            EXPECT_EQ(k.width, a.gets) << "frame " << a.frame;
        }
    }
}

TEST(RasterSizes, AStepKeepsTheTileCountAndUnusedMeansOverTwoSecondsAgo) {
    RasterSizes sizes;
    const auto none = [](const RasterKey&) { return false; };
    sizes.upright("wall.svg", {100, 50}, none);
    sizes.next_frame();
    const RasterKey k = sizes.upright("wall.svg", {111, 50, 11.1f, 10}, none);
    ASSERT_NE(k.width, 111);
    // Ten tiles across the box, ten across its step's raster.
    EXPECT_NEAR(k.width * 16.0 / k.tile_w16, 10.0, 0.05);
    const std::uint64_t used = sizes.frame();
    while (sizes.frame() < used + RasterSizes::kUnusedFrames)
        sizes.next_frame();
    EXPECT_FALSE(sizes.unused(used));
    sizes.next_frame();
    EXPECT_TRUE(sizes.unused(used));
}

} // namespace
} // namespace lm
