#include "engine/render/view.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

struct ShapeCase {
    int window_w, window_h;
    ViewRect expected;
};

class LetterboxShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LetterboxShapes, ViewIsTheLargestCentredThreeByTwoRect) {
    const ShapeCase& c = GetParam();
    const ViewRect r = letterbox(c.window_w, c.window_h, 1.5f);
    EXPECT_EQ(r, c.expected) << c.window_w << "x" << c.window_h << " gave " << r.x << "," << r.y
                             << " " << r.w << "x" << r.h;
    if (c.expected.w > 0) { // a real window: the view lies inside it
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, c.window_w);
        EXPECT_LE(r.y + r.h, c.window_h);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LetterboxShapes,
    ::testing::Values(ShapeCase{1200, 800, {0, 0, 1200, 800}},     // exactly 3:2
                      ShapeCase{1920, 1280, {0, 0, 1920, 1280}},   // exactly 3:2, bigger
                      ShapeCase{1600, 800, {200, 0, 1200, 800}},   // wide: bars left and right
                      ShapeCase{2400, 1080, {390, 0, 1620, 1080}}, // phone held sideways
                      ShapeCase{800, 1200, {0, 333, 800, 533}},    // tall: bars above, below
                      ShapeCase{1080, 2400, {0, 840, 1080, 720}},  // phone held upright
                      ShapeCase{1201, 800, {0, 0, 1200, 800}},     // one spare column
                      ShapeCase{1, 1, {0, 0, 1, 1}},               // never an empty view
                      ShapeCase{0, 800, {0, 0, 0, 0}},             // minimised
                      ShapeCase{-5, 10, {0, 0, 0, 0}}));

TEST(Letterbox, NonPositiveAspectFillsTheWindow) {
    EXPECT_EQ(letterbox(640, 480, 0), (ViewRect{0, 0, 640, 480}));
}

struct UvCase {
    float px, py, u, v;
};

TEST(ViewUv, MapsViewCornersToZeroAndOneAndBarsOutside) {
    const ViewRect view = letterbox(1600, 800, 1.5f); // {200, 0, 1200, 800}
    const UvCase cases[] = {
        {200, 0, 0, 0},    // view's top-left
        {1400, 800, 1, 1}, // view's bottom-right
        {800, 400, 0.5f, 0.5f},
        {100, 400, -1.0f / 12, 0.5f},   // left bar
        {1500, 200, 13.0f / 12, 0.25f}, // right bar
    };
    for (const UvCase& c : cases) {
        const ViewPoint p = to_view_uv(view, c.px, c.py);
        EXPECT_NEAR(p.u, c.u, 1e-5f) << c.px << "," << c.py;
        EXPECT_NEAR(p.v, c.v, 1e-5f) << c.px << "," << c.py;
    }
}

TEST(ViewUv, EmptyViewGivesZeroNotNaN) {
    const ViewPoint p = to_view_uv({}, 10, 10);
    EXPECT_EQ(p.u, 0);
    EXPECT_EQ(p.v, 0);
}

struct WorldCase {
    float wx, wy, px, py;
};

TEST(ViewTransform, WorldPointsLandOnTheirPixels) {
    ViewCamera camera; // 11.25 x 7.5 units around the origin
    const ViewTransform t = make_view_transform(camera, 1600, 800); // view 1200x800 at x 200
    EXPECT_NEAR(t.pixels_per_unit, 800 / 7.5f, 1e-4f);
    const WorldCase cases[] = {
        {0, 0, 800, 400},         // centre of view, not of the bars
        {-5.625f, 3.75f, 200, 0}, // top-left corner: y up in the world, down on screen
        {5.625f, -3.75f, 1400, 800},
        {1, 1, 800 + 800 / 7.5f, 400 - 800 / 7.5f},
    };
    for (const WorldCase& c : cases) {
        const PixelPoint p = t.to_pixel(c.wx, c.wy);
        EXPECT_NEAR(p.x, c.px, 0.01f) << c.wx << "," << c.wy;
        EXPECT_NEAR(p.y, c.py, 0.01f) << c.wx << "," << c.wy;
    }
}

TEST(ViewTransform, FollowsTheCameraCentreAndZoom) {
    ViewCamera camera;
    camera.center_x = 2;
    camera.center_y = -1;
    camera.half_height = 2; // zoomed in: 4 units tall
    const ViewTransform t = make_view_transform(camera, 1200, 800);
    EXPECT_NEAR(t.pixels_per_unit, 200, 1e-4f);
    const PixelPoint centre = t.to_pixel(2, -1);
    EXPECT_NEAR(centre.x, 600, 0.01f);
    EXPECT_NEAR(centre.y, 400, 0.01f);
    const PixelPoint top = t.to_pixel(2, 1);
    EXPECT_NEAR(top.y, 0, 0.01f);
}

} // namespace
} // namespace lm
