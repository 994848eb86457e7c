// Which boxes of a kept frame get painted again, checked pixel by pixel against a mask: the
// boxes never overlap, stay in the view, and cover exactly the changed boxes grown out to the
// grain, no more.
#include "engine/render/repaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace lm {
namespace {

// A box grown out to multiples of the grain, worked out in floating point.
PixelBox grown(const PixelBox& b, int grain) {
    // A grain of 0 or -8 counts as 1, so those layouts are expected pixel exact. The double makes
    // v / g a true quotient, where an int division would cut towards zero.
    const double g = std::max(1, grain);
    // Floor goes down on both sides of zero: -20 at grain 16 becomes -32, where cutting towards
    // zero would give -16 and lose pixels. With up for the far edges, {20, 30, 50, 45} at grain 16
    // grows to {16, 16, 64, 48}.
    auto down = [g](int v) { return static_cast<int>(std::floor(v / g) * g); };
    auto up = [g](int v) { return static_cast<int>(std::ceil(v / g) * g); };
    return {down(b.x0), down(b.y0), up(b.x1), up(b.y1)};
}

// One count per pixel of the view.
class Mask {
  public:
    // All counters start at zero. expect_exact_cover returns before building a mask when the view
    // is empty, so a mask has pixels to count.
    explicit Mask(const PixelBox& view)
        : view_(view), counts_(static_cast<std::size_t>(view.area()), 0) {}
    // Clipping comes first because at() does not check its range, and grown boxes often reach past
    // the view. Overlapping boxes add up, which is how a pixel painted twice is found.
    void add(const PixelBox& box) {
        const PixelBox b = intersect(box, view_);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                ++at(x, y);
    }
    // Takes view coordinates, not offsets, and needs a pixel inside the view. Rows follow each
    // other, so in kOddView, 168 pixels wide, (-37, -21) is index 0 and (-37, -20) is index 168.
    int count(int x, int y) const {
        return counts_[static_cast<std::size_t>(y - view_.y0) *
                           static_cast<std::size_t>(view_.x1 - view_.x0) +
                       static_cast<std::size_t>(x - view_.x0)];
    }

  private:
    int& at(int x, int y) {
        return counts_[static_cast<std::size_t>(y - view_.y0) *
                           static_cast<std::size_t>(view_.x1 - view_.x0) +
                       static_cast<std::size_t>(x - view_.x0)];
    }
    PixelBox view_;
    std::vector<int> counts_;
};

std::string describe(const PixelBox& b) {
    return "[" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ", " + std::to_string(b.x1) +
           ", " + std::to_string(b.y1) + ")";
}

// Everything repaint_boxes promises, for one input. Returns the boxes for further checks.
std::vector<PixelBox> expect_exact_cover(const std::vector<PixelBox>& dirty, const PixelBox& view,
                                         int grain) {
    // The boxes are checked one by one before the masks, because a mask cannot show these faults:
    // an empty box adds no count, and whatever leaves the view is clipped away.
    const std::vector<PixelBox> out = repaint_boxes(dirty, view, grain);
    for (const PixelBox& b : out) {
        EXPECT_FALSE(b.empty()) << "an empty box " << describe(b);
        EXPECT_TRUE(contains(view, b)) << describe(b) << " leaves the view " << describe(view);
    }
    // No pixels to compare here, so the only right answer is no boxes at all.
    if (view.empty()) {
        EXPECT_TRUE(out.empty());
        return out;
    }
    // The two masks are read differently. In want a pixel may count several times, since changed
    // boxes may overlap, so only "more than zero" matters; in got the count itself must be 0 or 1.
    Mask want(view), got(view);
    // Empty boxes are dropped before growing, not after: {10, 10, 10, 50} at grain 16 would grow
    // to {0, 0, 16, 64} and ask for pixels that nothing changed.
    for (const PixelBox& d : dirty)
        if (!d.empty()) want.add(grown(d, grain));
    for (const PixelBox& b : out)
        got.add(b);
    int doubled = 0, missed = 0, extra = 0;
    for (int y = view.y0; y < view.y1; ++y)
        for (int x = view.x0; x < view.x1; ++x) {
            const int n = got.count(x, y);
            const bool wanted = want.count(x, y) > 0;
            if (n > 1) ++doubled;
            if (wanted && n == 0) ++missed;
            if (!wanted && n > 0) ++extra;
            // At most one pixel is described, however many are wrong. The first half of the
            // condition keeps right pixels quiet while the sum still stands at 1 from an earlier
            // fault; later faults push it past 1. The totals below tell how widespread the damage
            // is.
            if ((n > 1 || wanted != (n > 0)) && doubled + missed + extra == 1)
                ADD_FAILURE() << "first wrong pixel (" << x << ", " << y << "): covered " << n
                              << " times, " << (wanted ? "dirty" : "clean");
        }
    EXPECT_EQ(doubled, 0) << "pixels in more than one box";
    EXPECT_EQ(missed, 0) << "dirty pixels left out";
    EXPECT_EQ(extra, 0) << "clean pixels painted again";
    return out;
}

// One input for repaint_boxes. No expected boxes are stored: expect_exact_cover works out the
// wanted pixels itself, so a new row needs nothing but its input.
struct Layout {
    const char* name;
    std::vector<PixelBox> dirty;
    PixelBox view;
    int grain;
};

// GoogleTest finds this by argument lookup, so it has to stay in Layout's namespace. Without it a
// failing parameter would be printed as raw bytes instead of its name.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

constexpr PixelBox kView{0, 0, 160, 120};
constexpr PixelBox kOddView{-37, -21, 131, 93}; // off the grain on every side

const Layout kLayouts[] = {
    {"one box", {{20, 30, 50, 45}}, kView, 16},
    {"one box, pixel exact", {{21, 33, 50, 47}}, kView, 1},
    {"nested", {{10, 10, 100, 100}, {30, 40, 60, 50}, {33, 44, 34, 45}}, kView, 16},
    {"nested, pixel exact", {{10, 10, 100, 100}, {30, 40, 60, 50}, {0, 40, 160, 41}}, kView, 1},
    {"the same box twice", {{5, 5, 40, 40}, {5, 5, 40, 40}}, kView, 1},
    {"touching side by side", {{10, 10, 30, 40}, {30, 10, 55, 40}}, kView, 1},
    {"touching, rows offset", {{10, 10, 30, 40}, {30, 20, 55, 50}}, kView, 1},
    {"touching above and below", {{10, 10, 30, 20}, {10, 20, 30, 35}, {15, 35, 25, 36}}, kView, 1},
    {"touching at a corner", {{10, 10, 30, 20}, {30, 20, 40, 30}}, kView, 1},
    {"overlapping", {{10, 10, 60, 50}, {40, 30, 90, 70}}, kView, 1},
    {"a cross", {{40, 0, 60, 120}, {0, 50, 160, 70}}, kView, 1},
    {"a ring round a hole",
     {{10, 10, 90, 20}, {10, 80, 90, 90}, {10, 20, 20, 80}, {80, 20, 90, 80}},
     kView,
     1},
    {"a ring, grown",
     {{10, 10, 90, 20}, {10, 80, 90, 90}, {10, 20, 20, 80}, {80, 20, 90, 80}},
     kView,
     16},
    {"a staircase",
     {{0, 0, 20, 20}, {10, 10, 30, 30}, {20, 20, 40, 40}, {30, 30, 50, 50}, {40, 40, 60, 60}},
     kView,
     1},
    {"staggered columns",
     {{10, 0, 20, 50}, {25, 10, 35, 60}, {40, 20, 50, 70}, {15, 30, 45, 40}},
     kView,
     4},
    {"a comb", {{0, 0, 100, 10}, {0, 10, 10, 60}, {20, 10, 30, 60}, {40, 10, 50, 60}}, kView, 1},
    {"an upside-down comb",
     {{0, 50, 100, 60}, {0, 0, 10, 50}, {20, 0, 30, 50}, {40, 0, 50, 50}},
     kView,
     1},
    {"many in one grain cell",
     {{1, 1, 2, 2}, {5, 9, 7, 12}, {14, 3, 15, 4}, {0, 15, 16, 16}},
     kView,
     16},
    {"grown into each other", {{14, 14, 15, 15}, {17, 17, 18, 18}}, kView, 16},
    {"odd grain", {{3, 4, 10, 11}, {12, 20, 30, 22}, {50, 51, 52, 53}}, kView, 7},
    {"past every edge", {{-30, -30, 10, 10}, {150, 100, 300, 300}, {-5, 50, 500, 60}}, kView, 16},
    {"off the grain view", {{-37, -21, -30, -10}, {100, 80, 131, 93}, {0, 0, 1, 1}}, kOddView, 16},
    {"negative places", {{-20, -19, -3, -2}, {-1, -1, 0, 0}, {-17, 5, -16, 40}}, kOddView, 16},
    {"negative places, odd grain", {{-20, -19, -3, -2}, {-1, -1, 0, 0}}, kOddView, 5},
    {"empty boxes among them", {{10, 10, 10, 50}, {20, 20, 40, 40}, {60, 60, 50, 70}}, kView, 16},
    {"a grain of nothing", {{10, 11, 20, 23}, {15, 15, 40, 19}}, kView, 0},
    {"a grain below nothing", {{10, 11, 20, 23}}, kView, -8},
    {"the whole view", {{0, 0, 160, 120}}, kView, 16},
    {"more than the whole view", {{-1000, -1000, 1000, 1000}, {5, 5, 6, 6}}, kOddView, 16},
};

// Carries no state of its own; each row of kLayouts becomes a separate test, so one failing layout
// does not hide the others.
class RepaintLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(RepaintLayout, CoversExactlyTheGrownBoxesOnce) {
    const Layout& l = GetParam();
    expect_exact_cover(l.dirty, l.view, l.grain);
    // The order the boxes changed in does not matter to what is covered.
    std::vector<PixelBox> reversed(l.dirty.rbegin(), l.dirty.rend());
    // The second run is checked against a mask of its own and not against the first result, so the
    // two orders may split the area into different boxes as long as both cover it exactly.
    expect_exact_cover(reversed, l.view, l.grain);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RepaintLayout, ::testing::ValuesIn(kLayouts));

TEST(Repaint, RandomLayoutsCoverExactlyTheGrownBoxesOnce) {
    // A fixed seed, so a failing trial comes back with the same boxes when run again with the same
    // standard library.
    std::mt19937 rng(31);
    // Places run from -60 to 220, beyond both views on each side, so boxes also straddle the edges
    // or miss the view. Sizes start at 0, which mixes empty boxes in.
    std::uniform_int_distribution<int> count(1, 40), place(-60, 220), size(0, 70), small(0, 6),
        which(0, 4);
    const int grains[] = {1, 3, 7, 16, 32};
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<PixelBox> dirty;
        const int n = count(rng);
        const bool tiny = trial % 3 == 0; // many small boxes, as sparks and letters make
        for (int i = 0; i < n; ++i) {
            const int x = place(rng), y = place(rng);
            const int w = tiny ? small(rng) : size(rng), h = tiny ? small(rng) : size(rng);
            dirty.push_back({x, y, x + w, y + h});
        }
        // Views alternate by twos while tiny boxes come by threes, so within any six trials both
        // kinds of boxes meet both views.
        const PixelBox view = trial % 2 ? kView : kOddView;
        expect_exact_cover(dirty, view, grains[which(rng)]);
    }
}

TEST(Repaint, NothingChangedInTheViewGivesNoBoxes) {
    // The third row lies close outside each edge of the view and must stay out even when grown: at
    // grain 16 a right edge of -20 moves only to -16, and a top of 140 moves to 128, still below
    // the view's end at 120.
    const std::vector<std::vector<PixelBox>> nothing = {
        {},
        {{10, 10, 10, 20}, {30, 30, 20, 40}, {0, 0, 0, 0}},
        {{-100, 0, -20, 50}, {200, 10, 260, 20}, {0, -80, 50, -17}, {0, 140, 60, 300}},
        {{-1000000, -1000000, -999000, -999000}, {999000, 999000, 1000000, 1000000}},
    };
    for (const auto& dirty : nothing) {
        EXPECT_TRUE(repaint_boxes(dirty, kView, 16).empty());
        EXPECT_TRUE(repaint_boxes(dirty, kView, 1).empty());
    }
    // Nothing to paint into.
    EXPECT_TRUE(repaint_boxes({{10, 10, 50, 50}}, {20, 20, 20, 60}, 16).empty());
    // This view runs backwards, with x1 below x0, and must count as empty just like the zero-width
    // one above.
    EXPECT_TRUE(repaint_boxes({{10, 10, 50, 50}}, {20, 20, 10, 10}, 16).empty());
}

// When what changed grows into one rectangle, the display gets that one rectangle.
TEST(Repaint, ARectangularUnionComesOutAsOneBox) {
    // The cover check alone would accept a rectangle cut into strips, so these rows also pin down
    // the number of boxes and the exact edges.
    struct Case {
        const char* name;
        std::vector<PixelBox> dirty;
        int grain;
        PixelBox box;
    };
    // In the last row growing gives a top of 96, and the view then cuts the rest to {0, 96, 160,
    // 120}. The bottom edge, 120, is no multiple of 16: the view's limit wins over the grain.
    const Case cases[] = {
        {"one box", {{20, 30, 50, 45}}, 16, {16, 16, 64, 48}},
        {"nested", {{10, 10, 100, 100}, {30, 40, 60, 50}}, 1, {10, 10, 100, 100}},
        {"twice", {{5, 5, 40, 40}, {5, 5, 40, 40}}, 1, {5, 5, 40, 40}},
        {"side by side", {{10, 10, 30, 40}, {30, 10, 55, 40}}, 1, {10, 10, 55, 40}},
        {"overlapping across", {{10, 10, 40, 40}, {30, 10, 55, 40}}, 1, {10, 10, 55, 40}},
        {"one above the other", {{10, 10, 30, 20}, {10, 20, 30, 35}}, 1, {10, 10, 30, 35}},
        {"in one grain cell", {{1, 1, 2, 2}, {5, 9, 7, 12}, {14, 3, 15, 4}}, 16, {0, 0, 16, 16}},
        {"four quarters",
         {{0, 0, 8, 8}, {8, 8, 16, 16}, {8, 0, 16, 8}, {0, 8, 8, 16}},
         1,
         {0, 0, 16, 16}},
        {"past the view", {{-50, 100, 300, 200}}, 16, {0, 96, 160, 120}},
    };
    for (const Case& c : cases) {
        const std::vector<PixelBox> out = repaint_boxes(c.dirty, kView, c.grain);
        // Has to be an ASSERT, since out[0] below would be read past the end of an empty result.
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0], c.box) << c.name << ": " << describe(out[0]);
    }
}

} // namespace
} // namespace lm
