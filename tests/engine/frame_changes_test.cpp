// The one rule for what a kept frame paints again, and when the items at the back settle into
// a backdrop.
#include "engine/render/frame_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lm {
namespace {

constexpr int kW = 600, kH = 400; // the camera's own shape: the view is the whole output

// A frame of items, each painting a 10-pixel square of its own at x = 50 * place (far enough
// apart that the grown boxes of two never meet), with a paint number.
struct Item {
    std::uint64_t id; // 0: none, keyed by its place among such items
    int place;
    int paint = 0;
};

struct Tracker {
    FrameChanges changes;
    RenderList list;
    std::vector<Item> paints; // the last frame's, in drawing order

    FrameChanges::Result frame(const std::vector<Item>& items, bool kept = true, int w = kW,
                               bool backdrop = true) {
        changes.begin(list, w, kH, kept);
        for (const Item& i : items) {
            DrawItem d;
            d.id = i.id;
            const std::uint64_t key = changes.key(d);
            const auto was = changes.last_place(key);
            const bool same = was && paints[*was].paint == i.paint && paints[*was].place == i.place;
            changes.add(key, same, square(i.place));
        }
        paints = items;
        return changes.finish(backdrop);
    }
    static PixelBox square(int place) { return {50 * place, 50, 50 * place + 10, 60}; }
};

// Which of the places 0..9 the result paints again.
std::string painted(const FrameChanges::Result& r) {
    if (r.whole) return "all";
    std::string out;
    for (int p = 0; p < 10; ++p)
        for (const PixelBox& b : r.boxes)
            if (overlap(b, Tracker::square(p))) {
                out += std::to_string(p);
                break;
            }
    return out;
}

TEST(FrameChanges, PaintsAgainWhereItemsCameWentChangedOrFellBehind) {
    const std::vector<Item> start = {{1, 0}, {2, 2}, {3, 4}, {0, 6}, {0, 8}};
    const struct {
        const char* what;
        std::vector<Item> next;
        const char* painted;
    } cases[] = {
        {"nothing", start, ""},
        {"one paints differently", {{1, 0}, {2, 2, 1}, {3, 4}, {0, 6}, {0, 8}}, "2"},
        {"one moved", {{1, 0}, {2, 3}, {3, 4}, {0, 6}, {0, 8}}, "23"},
        {"one went", {{1, 0}, {3, 4}, {0, 6}, {0, 8}}, "2"},
        {"one came", {{1, 0}, {2, 2}, {3, 4}, {4, 5}, {0, 6}, {0, 8}}, "5"},
        {"the first drawn last", {{2, 2}, {3, 4}, {1, 0}, {0, 6}, {0, 8}}, "0"},
        // Items without an id are known by their place among such items only.
        {"a loose one went", {{1, 0}, {2, 2}, {3, 4}, {0, 8}}, "68"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tracker t;
        EXPECT_EQ(painted(t.frame(start, false)), "all");
        EXPECT_EQ(painted(t.frame(c.next)), c.painted);
    }
}

TEST(FrameChanges, ANewViewOrLostPixelsPaintEverything) {
    Tracker t;
    const std::vector<Item> items = {{1, 0}};
    t.frame(items, false);
    EXPECT_EQ(painted(t.frame(items)), "");
    EXPECT_EQ(painted(t.frame(items, false)), "all") << "pixels lost";
    EXPECT_EQ(painted(t.frame(items, true, kW + 30)), "all") << "a new size";
    t.list.camera.center_x = 1;
    EXPECT_EQ(painted(t.frame(items, true, kW + 30)), "all") << "the camera moved";
    t.list.sky_bottom.g = 0.5f;
    EXPECT_EQ(painted(t.frame(items, true, kW + 30)), "all") << "a new sky";
    EXPECT_EQ(painted(t.frame(items, true, kW + 30)), "");
}

TEST(FrameChanges, TheBackItemsSettleIntoABackdropThatAChangeAmongThemUndoes) {
    Tracker t;
    std::vector<Item> items = {{1, 0}, {2, 2}, {3, 4, 0}};
    FrameChanges::Result r = t.frame(items, false);
    int frames = 1;
    // The third changes every frame: the two behind it settle, it never does.
    while (r.backdrop == 0) {
        items[2].paint = ++frames;
        r = t.frame(items);
    }
    EXPECT_EQ(frames, static_cast<int>(FrameChanges::kSettled));
    EXPECT_EQ(r.backdrop, 2u);
    EXPECT_TRUE(r.backdrop_changed);
    items[2].paint = ++frames;
    r = t.frame(items);
    EXPECT_EQ(r.backdrop, 2u);
    EXPECT_FALSE(r.backdrop_changed) << "painted once, then kept";

    items[0].paint = -1; // the backmost changes: nothing in front of it is settled now
    r = t.frame(items);
    EXPECT_EQ(r.backdrop, 0u);
    EXPECT_EQ(painted(r), "0");

    Tracker whole;
    for (int i = 0; i < 40; ++i)
        r = whole.frame(items, false, kW, false);
    EXPECT_EQ(r.backdrop, 0u) << "none kept where every frame is painted whole";
}

} // namespace
} // namespace lm
