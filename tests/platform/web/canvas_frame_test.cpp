#include "platform/web/canvas_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <string>

#include "engine/render/bars.h"
#include "engine/render/sparks.h"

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

CanvasFrame first_frame(const RenderList& list, int w = kW, int h = kH) {
    CanvasFrames frames;
    CanvasFrame frame;
    frames.build(list, w, h, frame);
    return frame;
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
        const CanvasFrame frame = first_frame(one_sprite(s));
        ASSERT_EQ(frame.records(), 1) << c.name;
        const float* r = frame.record(0);
        EXPECT_EQ(r[kKind], kSpriteRecord) << c.name;
        const double bw = r[kRasterW], bh = r[kRasterH]; // art seen first: its own size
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
    const CanvasFrame frame = first_frame(one_sprite(s));
    ASSERT_EQ(frame.records(), 4);
    double area = 0;
    for (int i = 0; i < frame.records(); ++i) {
        const float* r = frame.record(i);
        EXPECT_EQ(r[kTileW], 100);
        EXPECT_EQ(r[kTileH], 100);
        EXPECT_EQ(r[kDstW], r[kSrcW]); // pieces are copied unscaled
        EXPECT_GE(r[kSrcX], 0);
        EXPECT_LE(r[kSrcX] + r[kSrcW], r[kRasterW] + 1e-3);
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
        EXPECT_EQ(first_frame(one_sprite(s)).records(), c.records) << c.name;
    }
}

TEST(CanvasFrame, HeaderHasTheLetterboxedViewAndDarkerBars) {
    RenderList list;
    list.camera.half_height = 4;
    const CanvasFrame frame = first_frame(list, 1600, 800); // wider than 3:2: bars at the sides
    ASSERT_EQ(frame.data.size(), static_cast<std::size_t>(kHeaderFloats));
    EXPECT_EQ(frame.data[kWhole], 1) << "a first frame is painted whole";
    EXPECT_EQ(frame.data[kViewX], 200);
    EXPECT_EQ(frame.data[kViewY], 0);
    EXPECT_EQ(frame.data[kViewW], 1200);
    EXPECT_EQ(frame.data[kViewH], 800);
    EXPECT_NEAR(frame.data[kBarB], list.sky_top.b * 0.55f, 1e-6);
    EXPECT_LT(frame.data[kBarR], frame.data[kSkyTopR]);
    // The rule's shade, not the header field's own index of the same name.
    EXPECT_FLOAT_EQ(frame.data[kBarShade], lm::kBarShade);
    EXPECT_EQ(frame.data[kBandCount], 0);
}

// A spark is a record of its shape's one picture, at its size in whole pixels.
TEST(CanvasFrame, SparksAreTheirPictureCentredAndTurnedClockwiseOnScreen) {
    RenderList list;
    list.camera.half_height = 4;
    DrawItem item;
    item.kind = DrawItem::Kind::Particle;
    item.particle = {1, -1, 0.2f, 90, {1, 0.5f, 0, 0.5f}, 1};
    list.items.push_back(item);
    CanvasFrames frames;
    CanvasFrame frame;
    frames.build(list, kW, kH, frame);
    ASSERT_EQ(frame.records(), 1);
    const float* r = frame.record(0);
    EXPECT_EQ(r[kKind], kSpriteRecord);
    EXPECT_EQ(r[kArt], frames.art().id(spark_art(1)));
    EXPECT_EQ(r[kRasterW], 20);
    EXPECT_EQ(r[kDstW], 20);
    const Point centre = through(r, 10, 10);
    EXPECT_NEAR(centre.x, 700, 1e-3);
    EXPECT_NEAR(centre.y, 500, 1e-3);
    // Anticlockwise in the world: the picture's top edge now runs up the screen.
    const Point right = through(r, 20, 10);
    EXPECT_NEAR(right.x, 700, 1e-3);
    EXPECT_NEAR(right.y, 490, 1e-3);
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

// Frame after frame, as the page gets them.
struct Page {
    CanvasFrames frames;
    CanvasFrame frame;
    std::set<int> dropped; // every raster number the page was told to forget

    const CanvasFrame& next(const RenderList& list, int w = kW, int h = kH) {
        frames.build(list, w, h, frame);
        for (int i = 0; i < frame.count(kDroppedCount); ++i)
            dropped.insert(frame.dropped(i));
        return frame;
    }
    // Whether the frame paints the canvas pixel again.
    bool paints(float x, float y) const {
        if (frame.data[kWhole] == 1) return true;
        for (int i = 0; i < frame.count(kRectCount); ++i) {
            const float* r = frame.rect(i);
            if (x >= r[kRectX0] && x < r[kRectX1] && y >= r[kRectY0] && y < r[kRectY1]) return true;
        }
        return false;
    }
};

RenderList two_sprites(float second_x) {
    RenderList list;
    list.camera.half_height = 4;
    for (const auto& [id, x] : {std::pair{1u, -4.0f}, {2u, second_x}}) {
        DrawItem item;
        item.id = id;
        item.sprite.art = "art/a.svg";
        item.sprite.x = x;
        list.items.push_back(item);
    }
    return list;
}

// The page paints again only where something changed, by the rule the window follows.
TEST(CanvasFrame, OnlyTheChangedPlacesArePaintedAgain) {
    Page page;
    EXPECT_EQ(page.next(two_sprites(2)).data[kWhole], 1);
    page.next(two_sprites(2));
    EXPECT_EQ(page.frame.data[kWhole], 0);
    EXPECT_EQ(page.frame.count(kRectCount), 0) << "nothing changed";
    EXPECT_EQ(page.frame.records(), 2) << "every record comes all the same";

    page.next(two_sprites(3)); // the second moves a unit right: pixel 800 to 900
    EXPECT_TRUE(page.paints(800, 400)) << "where it was";
    EXPECT_TRUE(page.paints(900, 400)) << "where it is";
    EXPECT_FALSE(page.paints(200, 400)) << "the first stays";
    EXPECT_FALSE(page.paints(600, 100)) << "the sky between them stays";
    for (int i = 0; i < page.frame.count(kRectCount); ++i) {
        const float* r = page.frame.rect(i);
        EXPECT_GE(r[kRectX0], page.frame.data[kViewX]);
        EXPECT_LE(r[kRectX1], page.frame.data[kViewX] + page.frame.data[kViewW]);
    }

    page.next(two_sprites(3), kW + 300, kH);
    EXPECT_EQ(page.frame.data[kWhole], 1) << "a new canvas size";
}

// While a box changes size it is drawn from size steps; once it holds, from its own size. A
// raster that goes unused is let go, and the page told.
TEST(CanvasFrame, RastersComeFromTheSharedSizeRuleAndThePageHearsWhenOneGoes) {
    Page page;
    auto sized = [](float w) {
        DrawSprite s;
        s.art = "art/a.svg";
        s.width = w;
        return one_sprite(s);
    };
    const float* r = page.next(sized(1)).record(0);
    EXPECT_EQ(r[kRasterW], 100) << "art seen first: its own size";
    const int first = static_cast<int>(r[kRaster]);
    r = page.next(sized(1.11f)).record(0);
    EXPECT_EQ(r[kRasterW], raster_pixels(111)) << "growing: a size step";
    EXPECT_NEAR(r[kSrcW], r[kRasterW], 1e-3) << "the whole raster, in raster pixels";
    EXPECT_EQ(r[kDstW], 111) << "drawn over the box";
    r = page.next(sized(1.11f)).record(0);
    EXPECT_EQ(r[kRasterW], 111) << "held: its own size";
    EXPECT_NE(static_cast<int>(r[kRaster]), first);
    EXPECT_EQ(static_cast<int>(page.next(sized(1)).record(0)[kRaster]), first)
        << "the same raster, the same number";

    for (int i = 0; i < 200; ++i)
        page.next(sized(1.11f));
    EXPECT_TRUE(page.dropped.contains(first)) << "unused for over two seconds";
    const int held = static_cast<int>(page.frame.record(0)[kRaster]);
    EXPECT_FALSE(page.dropped.contains(held));
    page.next(sized(1.11f), kW, kH + 100);
    EXPECT_TRUE(page.dropped.contains(held)) << "a new canvas size drops them all";
}

// The backdrop is counted in records: a shifted sprite at the back takes four.
TEST(CanvasFrame, TheBackdropHoldsTheRecordsOfTheSettledItemsAtTheBack) {
    RenderList list = two_sprites(2);
    list.items[0].sprite.offset_x = 0.25f;
    list.items[0].sprite.offset_y = 0.5f;
    Page page;
    ASSERT_EQ(page.next(list).records(), 5);
    int frames = 1;
    while (page.frame.data[kBackdropCount] == 0 && frames < 100) {
        list.items[1].sprite.x += 0.01f; // the front one keeps moving
        page.next(list);
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(FrameChanges::kSettled));
    EXPECT_EQ(page.frame.data[kBackdropCount], 4);
    EXPECT_EQ(page.frame.data[kBackdropChanged], 1);
    page.next(list);
    EXPECT_EQ(page.frame.data[kBackdropChanged], 0) << "painted once, then kept";
}

// The bars carry the scene's ground on: each band's first canvas row and colour follow the
// records, as the window's bars use them.
TEST(CanvasFrame, TheGroundBandsComeAfterTheRecords) {
    RenderList list = two_sprites(2);
    list.ground = {{-2.5f, {0.5f, 0.8f, 0.4f, 1}}, {-3.25f, {2, 0.6f, 0.4f, 1}}};
    Page page;
    const CanvasFrame& f = page.next(list, 1600, 800);
    ASSERT_EQ(f.count(kBandCount), 2);
    ASSERT_EQ(f.data.size(),
              static_cast<std::size_t>(kHeaderFloats + 2 * kRecordFloats + 2 * kBandFloats));
    const ViewTransform t = make_view_transform(list.camera, 1600, 800);
    const std::vector<int> rows = ground_rows(list, t);
    EXPECT_EQ(f.band(0)[kBandRow], rows[0]);
    EXPECT_FLOAT_EQ(f.band(0)[kBandG], 0.8f);
    EXPECT_EQ(f.band(1)[kBandRow], rows[1]);
    EXPECT_FLOAT_EQ(f.band(1)[kBandR], 1) << "colours within 0..1";
    list.ground[0].top = -2.4f;
    EXPECT_EQ(page.next(list, 1600, 800).data[kWhole], 1) << "new bars: everything anew";
}

// The page reads frames through frame-layout.js, which the build writes from this header's
// enums: every field there must be where the C++ puts it.
TEST(CanvasFrameLayout, ThePagesLayoutModuleMatchesTheEnums) {
    std::ifstream in(LM_FRAME_LAYOUT_JS);
    ASSERT_TRUE(in) << LM_FRAME_LAYOUT_JS;
    std::map<std::string, std::map<std::string, int>> js;
    std::string line, table;
    const std::regex open(R"(^export const (\w+) = )"), field(R"(^  (\w+): (\d+),$)");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, open)) table = m[1];
        if (std::regex_match(line, m, field)) js[table][m[1]] = std::stoi(m[2]);
    }
    const std::map<std::string, std::map<std::string, int>> cpp = {
        {"HEADER",
         {{"viewX", kViewX},
          {"viewW", kViewW},
          {"skyTopR", kSkyTopR},
          {"barB", kBarB},
          {"whole", kWhole},
          {"backdropCount", kBackdropCount},
          {"backdropChanged", kBackdropChanged},
          {"rectCount", kRectCount},
          {"droppedCount", kDroppedCount},
          {"recordCount", kRecordCount},
          {"length", kHeaderFloats}}},
        {"RECT", {{"x0", kRectX0}, {"y1", kRectY1}, {"length", kRectFloats}}},
        {"RECORD",
         {{"kind", kKind},
          {"raster", kRaster},
          {"art", kArt},
          {"rasterW", kRasterW},
          {"tileH", kTileH},
          {"outline", kOutline},
          {"a", kA},
          {"ma", kMa},
          {"mf", kMf},
          {"srcX", kSrcX},
          {"srcH", kSrcH},
          {"dstW", kDstW},
          {"dstH", kDstH},
          {"x0", kX0},
          {"y1", kY1},
          {"length", kRecordFloats}}},
        {"BAND", {{"row", kBandRow}, {"b", kBandB}, {"length", kBandFloats}}},
        {"KIND", {{"sprite", kSpriteRecord}}},
    };
    for (const auto& [name, fields] : cpp)
        for (const auto& [f, value] : fields)
            EXPECT_EQ(js[name].contains(f) ? js[name][f] : -1, value) << name << "." << f;
    // Nothing the page reads is left out of the check: every number has a field of its own.
    EXPECT_EQ(js["HEADER"].size(), static_cast<std::size_t>(kHeaderFloats) + 1);
    EXPECT_EQ(js["RECORD"].size(), static_cast<std::size_t>(kRecordFloats) + 1);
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
