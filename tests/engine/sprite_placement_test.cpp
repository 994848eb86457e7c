/*
 * Checks the arithmetic that turns a sprite in world units into a box in pixels, under one shared
 * view of 1200 by 800. Most tests fill in a sprite, run it through place_sprite and compare the
 * placement, or pass that on to find the turned box's centre or whether it may reach the view.
 * World y points up and pixel y down, which explains the signs in the expected numbers. The last
 * test needs no view: it cuts a tiled box into shifted pieces, purely in pixels.
 */
#include "engine/render/sprite_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace lm {
namespace {

// 100 pixels per unit, world origin at pixel (600, 400).
ViewTransform hundred_per_unit() {
    ViewCamera camera;
    // Half of 4 makes the view 8 units high, and 800 / 8 is 100 pixels per unit; 1200 pixels are
    // then 12 units across.
    camera.half_height = 4;
    return make_view_transform(camera, 1200, 800);
}

struct PlaceCase {
    const char* name;
    float width, height, pivot_x, pivot_y;
    SpritePlacement expected;
};

TEST(PlaceSprite, PivotAndMirroringTable) {
    // With a bottom-left pivot the box runs 200 right and 100 up from pixel (600, 400), so its
    // top-left is (600, 300) and the pivot sits (0, 100) inside it. Mirrored both ways about a
    // quarter pivot, the inner offset goes from (50, 75) to (150, 25), which puts the corner at
    // (450, 375).
    const PlaceCase cases[] = {
        {"centre pivot", 2, 1, 0.5f, 0.5f, {500, 350, 200, 100, 100, 50, 0, false, false}},
        {"bottom-left pivot", 2, 1, 0, 0, {600, 300, 200, 100, 0, 100, 0, false, false}},
        {"top-right pivot", 2, 1, 1, 1, {400, 400, 200, 100, 200, 0, 0, false, false}},
        // Mirrored about the pivot: a bottom-left pivot ends up on the box's right.
        {"mirrored x", -2, 1, 0, 0, {400, 300, 200, 100, 200, 100, 0, true, false}},
        {"mirrored y", 2, -1, 0, 0, {600, 400, 200, 100, 0, 0, 0, false, true}},
        {"mirrored both", -2, -1, 0.25f, 0.25f, {450, 375, 200, 100, 150, 25, 0, true, true}},
    };
    const ViewTransform t = hundred_per_unit();
    for (const PlaceCase& c : cases) {
        DrawSprite s;
        s.width = c.width;
        s.height = c.height;
        s.pivot_x = c.pivot_x;
        s.pivot_y = c.pivot_y;
        const SpritePlacement p = place_sprite(s, t);
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.w, c.expected.w, 1e-3f);
        EXPECT_NEAR(p.h, c.expected.h, 1e-3f);
        EXPECT_NEAR(p.center_x, c.expected.center_x, 1e-3f);
        EXPECT_NEAR(p.center_y, c.expected.center_y, 1e-3f);
        EXPECT_EQ(p.flip_x, c.expected.flip_x);
        EXPECT_EQ(p.flip_y, c.expected.flip_y);
        // Whatever the mirroring, the pivot stays on the world point.
        EXPECT_NEAR(p.x + p.center_x, 600, 1e-3f);
        EXPECT_NEAR(p.y + p.center_y, 400, 1e-3f);
    }
}

TEST(PlaceSprite, CounterClockwiseWorldAngleIsClockwiseNegativeOnScreen) {
    DrawSprite s;
    s.rotation_deg = 30;
    EXPECT_FLOAT_EQ(place_sprite(s, hundred_per_unit()).angle_cw_deg, -30);
}

TEST(BoxCentre, TurnsAboutThePivot) {
    DrawSprite s;
    s.width = 2;
    s.height = 1;
    s.pivot_x = 0;
    s.pivot_y = 0.5f;
    s.rotation_deg = 90; // counter-clockwise: the box now points up from the pivot
    // Unturned, the centre lies 100 pixels right of the pivot, at (700, 400). A quarter turn
    // counter-clockwise swings it straight above, to (600, 300).
    const PixelPoint c = box_centre(place_sprite(s, hundred_per_unit()));
    EXPECT_NEAR(c.x, 600, 1e-3f);
    EXPECT_NEAR(c.y, 300, 1e-3f);
}

TEST(MayTouchView, CullsOnlyWhatNoTurnCouldBringIn) {
    const ViewTransform t = hundred_per_unit(); // view x spans -6..6 units
    DrawSprite s;
    s.width = 1;
    s.height = 1;
    // A unit box with its pivot in the middle reaches at most half its diagonal, about 0.71,
    // whatever its turn. From -7 that ends near -6.29, short of the edge at -6.
    s.x = -7; // waiting off-view, left
    EXPECT_FALSE(may_touch_view(place_sprite(s, t), t.view));
    s.x = -6.4f; // its corner could swing into view
    EXPECT_TRUE(may_touch_view(place_sprite(s, t), t.view));
    s.x = 0;
    s.y = 5.5f; // above the view
    EXPECT_FALSE(may_touch_view(place_sprite(s, t), t.view));
}

// A tiled box moves by fractions of one tile and wraps inside the whole box.
TEST(OffsetPieces, TiledBoxesShiftByTilesAndWrapInsideTheBox) {
    // The box is 100 by 50 with tiles 25 by 50, so half a tile is 12.5 pixels: the first piece
    // skips that much of the source, and the second brings the skipped strip back at the far end.
    // Mirroring swaps where the two land, not what they take.
    const struct {
        const char* what;
        float offset_x, offset_y;
        bool flip_x;
        std::vector<OffsetPiece> pieces; // src_x, src_y, dst_x, dst_y, w, h
    } cases[] = {
        {"none", 0, 0, false, {{0, 0, 0, 0, 100, 50}}},
        {"half a tile across",
         0.5f,
         0,
         false,
         {{12.5f, 0, 0, 0, 87.5f, 50}, {0, 0, 87.5f, 0, 12.5f, 50}}},
        {"four tiles: the whole box, nothing moves", 4, 0, false, {{0, 0, 0, 0, 100, 50}}},
        {"a fifth of a tile up", 0, 0.2f, false, {{0, 40, 0, 0, 100, 10}, {0, 0, 0, 10, 100, 40}}},
        {"mirrored", 0.5f, 0, true, {{12.5f, 0, 12.5f, 0, 87.5f, 50}, {0, 0, 0, 0, 12.5f, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Room for a cut across and a cut down at once, two by two. The rows here shift one axis
        // at a time and so need two pieces at most.
        OffsetPiece out[4];
        const int n = offset_pieces(100, 50, 25, 50, c.offset_x, c.offset_y, c.flip_x, false, out);
        ASSERT_EQ(n, static_cast<int>(c.pieces.size()));
        for (int i = 0; i < n; ++i) {
            const OffsetPiece& want = c.pieces[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_EQ(out[i].src_x, want.src_x) << i;
            EXPECT_FLOAT_EQ(out[i].src_y, want.src_y) << i;
            EXPECT_FLOAT_EQ(out[i].dst_x, want.dst_x) << i;
            EXPECT_FLOAT_EQ(out[i].dst_y, want.dst_y) << i;
            EXPECT_FLOAT_EQ(out[i].w, want.w) << i;
            EXPECT_FLOAT_EQ(out[i].h, want.h) << i;
        }
    }
}

} // namespace
} // namespace lm
