// The bars beside the picture: the scene's sky and ground carried on, darker away from it.
#include "engine/render/bars.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lm {
namespace {

constexpr Rgba kGrass{0.5f, 0.8f, 0.4f, 1}, kSoil{0.8f, 0.6f, 0.4f, 1};

// A 1600 x 800 output: the view is 1200 x 800 at x 200, 800 / 7.5 pixels a unit, y 0 at row 400.
RenderList scene_with_ground() {
    RenderList list;
    list.ground = {{-2.5f, kGrass}, {-3.25f, kSoil}};
    return list;
}

TEST(Bars, EachRowCarriesTheSkyOnThenEachGroundBand) {
    const RenderList list = scene_with_ground();
    const ViewTransform t = make_view_transform(list.camera, 1600, 800);
    const std::vector<int> rows = ground_rows(list, t);
    ASSERT_EQ(rows, (std::vector<int>{667, 747})); // 400 + 2.5 * 106.67, and 3.25 units down
    const struct {
        int y;
        Rgba want;
    } cases[] = {
        {0, list.sky_top},
        {400, sky_row(list.sky_top, list.sky_bottom, 400, 800)},
        {666, sky_row(list.sky_top, list.sky_bottom, 666, 800)},
        {667, kGrass},
        {746, kGrass},
        {747, kSoil},
        {799, kSoil},
    };
    for (const auto& c : cases)
        EXPECT_EQ(carried_colour(list, t.view, rows, c.y), c.want) << "row " << c.y;
    EXPECT_EQ(sky_row(list.sky_top, list.sky_bottom, 799, 800), list.sky_bottom);
}

TEST(Bars, AboveAndBelowTheViewTheSkysTopAndTheLowestBand) {
    RenderList list = scene_with_ground();
    const ViewTransform t = make_view_transform(list.camera, 800, 1200); // view at y 333
    const std::vector<int> rows = ground_rows(list, t);
    EXPECT_EQ(carried_colour(list, t.view, rows, 10), list.sky_top);
    EXPECT_EQ(carried_colour(list, t.view, rows, 1190), kSoil);
    list.ground.clear();
    EXPECT_EQ(carried_colour(list, t.view, {}, 1190), list.sky_bottom) << "no ground: the sky";
}

// A band starting out of the view is held to its edge, so the bars never run past it.
TEST(Bars, BandsOutOfTheViewStartAtItsEdge) {
    RenderList list;
    list.ground = {{-5, kGrass}};
    const ViewTransform t = make_view_transform(list.camera, 1600, 800);
    EXPECT_EQ(ground_rows(list, t), (std::vector<int>{800}));
}

TEST(Bars, TheyDarkenInAStraightLineToTheShadeAtTheFarEdge) {
    EXPECT_NEAR(bar_fade(0, 200), 1 - (1 - kBarShade) * 0.5f / 200, 1e-6) << "beside the view";
    EXPECT_NEAR(bar_fade(199, 200), 1 - (1 - kBarShade) * 199.5f / 200, 1e-6);
    EXPECT_NEAR(bar_fade(100, 200) - bar_fade(101, 200), (1 - kBarShade) / 200, 1e-6);
    for (int d = 1; d < 200; ++d)
        EXPECT_LT(bar_fade(d, 200), bar_fade(d - 1, 200));
    EXPECT_EQ(bar_colour(Rgba{1, 0.5f, 0.2f, 1}),
              (Rgba{kBarShade, 0.5f * kBarShade, 0.2f * kBarShade, 1}));
}

} // namespace
} // namespace lm
