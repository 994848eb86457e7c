// The line around a picture's shape, as the marker of a part's place is drawn.
#include "engine/render/silhouette.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

constexpr std::uint32_t kOpaque = 0xFFE0674Bu;

// A w x h picture with an opaque rectangle [x0, x1) x [y0, y1) and a hole punched in it.
Image picture(int w, int h, int x0, int y0, int x1, int y1) {
    Image img(w, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            img.at(x, y) = kOpaque;
    return img;
}

TEST(Silhouette, LineHugsTheShapeInsideItsEdgeWashInsideNothingOutside) {
    const Image out = silhouette_edge(picture(40, 30, 5, 5, 35, 25), 3);
    struct Case {
        int x, y;
        std::uint8_t alpha; // 255 line, 0 outside, in between the wash
        const char* where;
    };
    const Case cases[] = {
        {2, 2, 0, "outside"},        {5, 5, 255, "shape's corner"},
        {7, 15, 255, "left edge"},   {8, 15, 0x59, "inside band"},
        {20, 15, 0x59, "middle"},    {34, 24, 255, "far corner"},
        {35, 24, 0, "just outside"}, {20, 22, 255, "bottom edge band"},
        {20, 21, 0x59, "above it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(alpha_of(out.at(c.x, c.y)), c.alpha);
        if (c.alpha) {
            EXPECT_EQ(out.at(c.x, c.y) & 0xFFFFFFu, 0xFFFFFFu) << "white, for tinting";
        }
    }
}

TEST(Silhouette, HolesAndThePictureBorderAreEdgesToo) {
    Image img = picture(30, 30, 0, 0, 30, 30); // fills the picture to its border
    for (int y = 12; y < 18; ++y)
        for (int x = 12; x < 18; ++x)
            img.at(x, y) = 0x20FFFFFFu; // almost transparent: outside the shape
    const Image out = silhouette_edge(img, 2);
    EXPECT_EQ(alpha_of(out.at(0, 15)), 255) << "at the picture's border";
    EXPECT_EQ(alpha_of(out.at(15, 0)), 255);
    EXPECT_EQ(alpha_of(out.at(10, 15)), 255) << "around the hole";
    EXPECT_EQ(alpha_of(out.at(15, 15)), 0) << "the hole itself";
    EXPECT_EQ(alpha_of(out.at(5, 5)), 0x59);
}

TEST(Silhouette, ThinShapesAreAllLineAndEmptyPicturesStayEmpty) {
    const Image out = silhouette_edge(picture(20, 20, 9, 0, 12, 20), 3);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(alpha_of(out.at(10, y)), 255) << y;
    EXPECT_TRUE(silhouette_edge(Image{}, 3).empty());
    EXPECT_EQ(silhouette_line(800, 20), 2);
    EXPECT_EQ(silhouette_line(900, 250), 6);
}

} // namespace
} // namespace lm
