#include "platform/web/canvas_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lm::web {
namespace {

// 100 pixels per unit on a 1200 x 800 canvas: world (0, 0) at pixel (600, 400).
constexpr int kW = 1200, kH = 800;

RenderList one_sprite(const DrawSprite& s) {
    RenderList list;
    list.camera.half_height = 4;
    DrawItem item;
    item.sprite = s;
    list.items.push_back(item);
    return list;
}

struct Point {
    double x, y;
};

// Where the record's transform puts a point of the copied raster (box pixels, y down).
Point through(const float* r, double bx, double by) {
    return {r[kMa] * bx + r[kMc] * by + r[kMe], r[kMb] * bx + r[kMd] * by + r[kMf]};
}

// Where a point of the art (u from its left, v from its bottom, 0..1) belongs on the canvas,
// worked out in the world: scaled by the signed size about the pivot, turned anticlockwise.
Point expected(const DrawSprite& s, double u, double v) {
    const double lx = (u - s.pivot_x) * std::fabs(s.width) * (s.width < 0 ? -1 : 1);
    const double ly = (v - s.pivot_y) * std::fabs(s.height) * (s.height < 0 ? -1 : 1);
    const double a = s.rotation_deg * std::numbers::pi / 180;
    const double wx = s.x + lx * std::cos(a) - ly * std::sin(a);
    const double wy = s.y + lx * std::sin(a) + ly * std::cos(a);
    return {600 + wx * 100, 400 - wy * 100};
}

struct ArtCase {
    const char* name;
    float x, y, width, height, pivot_x, pivot_y, rotation;
};

// Every corner of the art lands where the world says, for turned and mirrored sprites alike.
TEST(CanvasFrame, ArtCornersLandWhereTheWorldPutsThem) {
    const ArtCase cases[] = {
        {"upright, centre pivot", 1, 0.5f, 2, 1, 0.5f, 0.5f, 0},
        {"bottom-left pivot", -2, -1, 2, 1, 0, 0, 0},
        {"turned 90", 0.5f, 0, 2, 1, 0.5f, 0.5f, 90},
        {"turned 30 about a corner", 0, 0, 2, 1, 0, 0, 30},
        {"mirrored x", 1, 1, -2, 1, 0.25f, 0.5f, 0},
        {"mirrored y, turned -45", 0, 0, 2, -1, 0.5f, 0, -45},
        {"mirrored both, turned 120", -1, 1, -1.5f, -1, 0.3f, 0.7f, 120},
    };
    for (const ArtCase& c : cases) {
        DrawSprite s;
        s.art = "art/a.svg";
        s.x = c.x;
        s.y = c.y;
        s.width = c.width;
        s.height = c.height;
        s.pivot_x = c.pivot_x;
        s.pivot_y = c.pivot_y;
        s.rotation_deg = c.rotation;
        ArtIds ids;
        CanvasFrame frame;
        build_canvas_frame(one_sprite(s), kW, kH, ids, frame);
        ASSERT_EQ(frame.records(), 1) << c.name;
        const float* r = frame.record(0);
        EXPECT_EQ(r[kKind], kSpriteRecord) << c.name;
        const double bw = r[kBoxW], bh = r[kBoxH];
        EXPECT_EQ(bw, std::round(std::fabs(c.width) * 100)) << c.name;
        EXPECT_EQ(r[kDstW], bw) << c.name;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
            const Point got = through(r, u * bw, (1 - v) * bh); // raster rows go down
            const Point want = expected(s, u, v);
            EXPECT_NEAR(got.x, want.x, 1.0) << c.name << " corner " << u << "," << v;
            EXPECT_NEAR(got.y, want.y, 1.0) << c.name << " corner " << u << "," << v;
        }
    }
}

// A texture offset splits the box into pieces that copy the wrapped picture and, together,
// cover the whole box exactly once.
TEST(CanvasFrame, OffsetPiecesCoverTheBox) {
    DrawSprite s;
    s.art = "art/road.svg";
    s.width = 4;
    s.height = 1;
    s.tiled = true;
    s.tile_width = 1;
    s.tile_height = 1;
    s.offset_x = 0.25f; // a quarter of one tile
    s.offset_y = 0.5f;
    ArtIds ids;
    CanvasFrame frame;
    build_canvas_frame(one_sprite(s), kW, kH, ids, frame);
    ASSERT_EQ(frame.records(), 4);
    double area = 0;
    for (int i = 0; i < frame.records(); ++i) {
        const float* r = frame.record(i);
        EXPECT_EQ(r[kTileW], 100);
        EXPECT_EQ(r[kTileH], 100);
        EXPECT_EQ(r[kDstW], r[kSrcW]); // pieces are copied unscaled
        EXPECT_GE(r[kSrcX], 0);
        EXPECT_LE(r[kSrcX] + r[kSrcW], r[kBoxW] + 1e-3);
        area += r[kDstW] * r[kDstH];
    }
    EXPECT_NEAR(area, 400.0 * 100.0, 1e-3);
    // The first piece starts a quarter tile into the picture, at the box's left edge.
    const float* first = frame.record(0);
    EXPECT_EQ(through(first, 0, 0).x, 400); // box from x -2 to 2: pixel 400
}

// Nothing that cannot be seen gets a record; the header says where the view is.
TEST(CanvasFrame, LeavesOutWhatCannotBeSeen) {
    struct Case {
        const char* name;
        float x, alpha, width;
        int records;
    } cases[] = {
        {"in view", 0, 1, 1, 1},
        {"transparent", 0, 0, 1, 0},
        {"thinner than half a pixel", 0, 1, 0.004f, 0},
        {"waiting off the view", 9, 1, 1, 0},
        {"partly in view", 6.3f, 1, 2, 1},
    };
    for (const Case& c : cases) {
        DrawSprite s;
        s.art = "art/a.svg";
        s.x = c.x;
        s.width = c.width;
        s.color.a = c.alpha;
        ArtIds ids;
        CanvasFrame frame;
        build_canvas_frame(one_sprite(s), kW, kH, ids, frame);
        EXPECT_EQ(frame.records(), c.records) << c.name;
    }
}

TEST(CanvasFrame, HeaderHasTheLetterboxedViewAndDarkerBars) {
    RenderList list;
    list.camera.half_height = 4;
    ArtIds ids;
    CanvasFrame frame;
    build_canvas_frame(list, 1600, 800, ids, frame); // wider than 3:2: bars left and right
    ASSERT_EQ(frame.data.size(), static_cast<std::size_t>(kHeaderFloats));
    EXPECT_EQ(frame.data[kViewX], 200);
    EXPECT_EQ(frame.data[kViewY], 0);
    EXPECT_EQ(frame.data[kViewW], 1200);
    EXPECT_EQ(frame.data[kViewH], 800);
    EXPECT_NEAR(frame.data[kBarB], list.sky_top.b * 0.55f, 1e-6);
    EXPECT_LT(frame.data[kBarR], frame.data[kSkyTopR]);
}

TEST(CanvasFrame, SparksAreCentredAndTurnClockwiseOnScreen) {
    RenderList list;
    list.camera.half_height = 4;
    DrawItem item;
    item.kind = DrawItem::Kind::Particle;
    item.particle = {1, -1, 0.2f, 90, {1, 0.5f, 0, 0.5f}, 1};
    list.items.push_back(item);
    ArtIds ids;
    CanvasFrame frame;
    build_canvas_frame(list, kW, kH, ids, frame);
    ASSERT_EQ(frame.records(), 1);
    const float* r = frame.record(0);
    EXPECT_EQ(r[kKind], kParticleRecord);
    EXPECT_EQ(r[kShape], 1);
    EXPECT_FLOAT_EQ(r[kCentreX], 700);
    EXPECT_FLOAT_EQ(r[kCentreY], 500);
    EXPECT_FLOAT_EQ(r[kSize], 20);
    EXPECT_NEAR(r[kAngle], -std::numbers::pi / 2, 1e-6); // anticlockwise in the world
    EXPECT_FLOAT_EQ(r[kA], 0.5f);
}

TEST(CanvasFrame, ArtGetsOneNumberAndThePageHearsOfItOnce) {
    ArtIds ids;
    EXPECT_EQ(ids.id("art/a.svg"), 0);
    EXPECT_EQ(ids.id("art/b.svg"), 1);
    EXPECT_EQ(ids.id("art/a.svg"), 0);
    const auto first = ids.take_new();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].second, "art/b.svg");
    EXPECT_EQ(ids.id("art/b.svg"), 1);
    EXPECT_TRUE(ids.take_new().empty());
    EXPECT_EQ(ids.id("art/c.svg"), 2);
    EXPECT_EQ(ids.take_new().size(), 1u);
}

// A touch on the canvas reaches the world point drawn under it, on any canvas shape; a touch
// on a bar lands outside the view.
TEST(CanvasPointer, TouchReachesThePointDrawnUnderIt) {
    Camera camera; // 3:2, half height 3.75
    struct Size {
        int w, h;
    } sizes[] = {{1200, 800}, {2400, 1080}, {1024, 768}, {800, 1200}};
    for (const Size& s : sizes) {
        for (const Vec2 world : {Vec2{0, 0}, Vec2{-5, 3.3f}, Vec2{4.4f, -1}}) {
            const Vec2 px = world_to_canvas(camera, s.w, s.h, world);
            const Vec2 back = canvas_to_world(camera, s.w, s.h, px.x, px.y);
            // Within a pixel: the view's whole-pixel size rounds the scale a little.
            const float pixel = 2 * camera.half_height / std::min(s.h, s.w * 2 / 3);
            EXPECT_NEAR(back.x, world.x, pixel) << s.w << "x" << s.h;
            EXPECT_NEAR(back.y, world.y, pixel) << s.w << "x" << s.h;
        }
        const Vec2 centre = canvas_to_world(camera, s.w, s.h, s.w / 2.0f, s.h / 2.0f);
        EXPECT_NEAR(centre.x, 0, 1e-2);
        EXPECT_NEAR(centre.y, 0, 1e-2);
    }
    const Vec2 on_bar = canvas_to_world(camera, 2400, 1080, 10, 540); // left bar
    EXPECT_LT(on_bar.x, -camera.half_width());
}

} // namespace
} // namespace lm::web
