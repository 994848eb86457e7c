// The window's painting on a plain frame of our own, no SDL window: what a kept frame paints
// again after each kind of change, and that it then shows what painting it whole shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/compositor.h"
#include "tests/support/temp_file.h"

namespace lm::sdl {
namespace {

constexpr int kW = 300, kH = 200; // 3:2, the camera's own shape: no bars

DrawItem quadrants(std::uint64_t id, float x, float y) {
    DrawItem item;
    item.id = id;
    item.sprite.art = "quadrants.svg";
    item.sprite.x = x;
    item.sprite.y = y;
    return item;
}

// Two sprites far apart: the first at the left, the second at the right.
RenderList two_sprites() {
    RenderList list;
    list.items = {quadrants(1, -3, 0), quadrants(2, 3, 0)};
    return list;
}

struct OwnFrame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0xFF000000u);
    Frame frame{pixels.data(), kW, kH, kW};
};

// Draws with the target's pixels kept from the last draw, as a window that lost nothing.
Painted draw(Compositor& c, OwnFrame& f, const RenderList& list, bool holds_last = true) {
    return c.draw(list, kW, kH, [&] { return std::optional<PaintTarget>({f.frame, holds_last}); });
}

bool covers(const std::vector<PixelBox>& boxes, int x, int y) {
    for (const PixelBox& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

struct Change {
    const char* name;
    std::function<void(RenderList&)> apply;
    bool whole;       // the whole frame painted again
    bool left, right; // else which sprite's place is painted again
    bool holds_last = true;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class KeptCompositor : public ::testing::TestWithParam<Change> {};

TEST_P(KeptCompositor, PaintsAgainOnlyWhatChangedAndEndsAsIfPaintedWhole) {
    const Change& change = GetParam();
    Compositor kept(LM_TEST_DATA_DIR, "", true);
    OwnFrame frame;
    RenderList list = two_sprites();
    ASSERT_TRUE(draw(kept, frame, list, false).all);
    for (int i = 0; i < 3; ++i) // rasters settle
        draw(kept, frame, list);
    const Painted still = draw(kept, frame, list);
    EXPECT_FALSE(still.all);
    EXPECT_TRUE(still.boxes.empty()) << "nothing changed, nothing painted";

    change.apply(list);
    const Painted p = draw(kept, frame, list, change.holds_last);
    EXPECT_EQ(p.all, change.whole);
    if (!change.whole) {
        // The sprites' centres, in frame pixels: (60, 100) and (240, 100).
        EXPECT_EQ(covers(p.boxes, 60, 100), change.left);
        EXPECT_EQ(covers(p.boxes, 240, 100), change.right);
        EXPECT_FALSE(covers(p.boxes, 150, 20)) << "the sky between them stays";
    }

    Compositor whole(LM_TEST_DATA_DIR, "", false);
    OwnFrame fresh;
    for (int i = 0; i < 5; ++i)
        draw(whole, fresh, list, false);
    EXPECT_EQ(frame.pixels, fresh.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptCompositor,
    ::testing::Values(
        Change{"RightMoves", [](RenderList& l) { l.items[1].sprite.x += 0.3f; }, false, false,
               true},
        Change{"LeftTinted", [](RenderList& l) { l.items[0].sprite.color.g = 0.5f; }, false, true,
               false},
        Change{"RightGoes", [](RenderList& l) { l.items.pop_back(); }, false, false, true},
        Change{"ThirdComesOnTheLeft",
               [](RenderList& l) { l.items.push_back(quadrants(3, -3, 0.2f)); }, false, true,
               false},
        // Drawn the other way round: the one now drawn after the other is painted again.
        Change{"OrderSwapped", [](RenderList& l) { std::swap(l.items[0], l.items[1]); }, false,
               true, false},
        Change{"CameraMoves", [](RenderList& l) { l.camera.center_x = 0.5f; }, true, true, true},
        Change{"SkyChanges", [](RenderList& l) { l.sky_top.r = 0.2f; }, true, true, true},
        Change{"PixelsLost", [](RenderList&) {}, true, true, true, false}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A scrolling picture at its own size moves in whole pixels: a scroll that leaves it on the
// same pixel paints nothing again (a sky's slow clouds moved a fraction of a pixel a frame and
// were painted again every frame), one to the next pixel paints it, as a whole paint would.
TEST(Compositor, AScrollThatMovesNoPixelPaintsNothing) {
    Compositor kept(LM_TEST_DATA_DIR, "", true);
    OwnFrame frame;
    RenderList list;
    list.items = {quadrants(1, 0, 0)};
    DrawSprite& s = list.items[0].sprite;
    s.offset_x = 0.25f; // of a 27-pixel box: 7 pixels
    draw(kept, frame, list, false);
    for (int i = 0; i < 3; ++i) // rasters settle
        draw(kept, frame, list);

    s.offset_x = 0.255f; // still 7
    EXPECT_TRUE(draw(kept, frame, list).boxes.empty());
    s.offset_x = 0.3f; // 8
    EXPECT_FALSE(draw(kept, frame, list).boxes.empty());

    Compositor whole(LM_TEST_DATA_DIR, "", false);
    OwnFrame fresh;
    for (int i = 0; i < 5; ++i)
        draw(whole, fresh, list, false);
    EXPECT_EQ(frame.pixels, fresh.pixels);
}

// A window being resized passes through a new size every frame or two; no later start opens
// at those, so only the pictures of a size the window keeps a while are written to disk.
TEST(Compositor, KeepsOnDiskOnlyThePicturesOfASizeTheWindowHolds) {
    const std::string folder = lm::testing::temp_file("compositor-resized");
    std::filesystem::remove_all(folder);
    auto kept_files = [&] {
        std::size_t n = 0;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder))
                n += e.path().extension() == ".raster";
        return n;
    };
    RenderList list;
    list.items = {quadrants(1, 0, 0)};
    std::vector<std::uint32_t> pixels(600 * 400);
    auto draw_at = [&](Compositor& c, int w, int h) {
        c.draw(list, w, h, [&] {
            return std::optional<PaintTarget>({Frame{pixels.data(), w, h, w}, false});
        });
    };
    {
        Compositor c(LM_TEST_DATA_DIR, folder, true);
        for (int step = 0; step < 10; ++step) // dragged wider, two frames a size
            for (int frame = 0; frame < 2; ++frame)
                draw_at(c, 300 + 12 * step, 200 + 8 * step);
        for (int frame = 0; frame < 90; ++frame) // let go: the last size stays
            draw_at(c, 420, 280);
    }
    EXPECT_EQ(kept_files(), 1u) << "the size held";
    {
        Compositor c(LM_TEST_DATA_DIR, folder, true);
        for (int frame = 0; frame < 3; ++frame) // a size the window is closed at at once
            draw_at(c, 432, 288);
    }
    EXPECT_EQ(kept_files(), 2u) << "and the size a window was closed at";
    std::filesystem::remove_all(folder);
}

TEST(Compositor, ATargetOfAnotherSizeIsLeftForTheNextDraw) {
    Compositor c(LM_TEST_DATA_DIR, "", true);
    OwnFrame f;
    const Painted p = c.draw(two_sprites(), kW + 10, kH, [&] {
        return std::optional<PaintTarget>({f.frame, false});
    });
    EXPECT_FALSE(p.all);
    EXPECT_TRUE(p.boxes.empty());
    EXPECT_EQ(f.pixels, OwnFrame{}.pixels);
}

} // namespace
} // namespace lm::sdl
