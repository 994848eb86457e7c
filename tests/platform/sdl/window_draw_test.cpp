// Draws real frames headless (SDL's dummy video driver, software renderer), saves them as PNG
// and checks pixels read back from the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/bars.h"
#include "engine/render/view.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/window.h"

namespace lm::sdl {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;

DrawItem sprite(const std::string& art, float x, float y, float w, float h, float angle = 0) {
    DrawItem item;
    item.sprite.art = art;
    item.sprite.x = x;
    item.sprite.y = y;
    item.sprite.width = w;
    item.sprite.height = h;
    item.sprite.rotation_deg = angle;
    return item;
}

DrawItem quadrants(float x, float y, float w = 2, float h = 2, float angle = 0) {
    return sprite("quadrants.svg", x, y, w, h, angle);
}

RenderList scene(std::initializer_list<DrawItem> items) {
    RenderList list;
    list.items = items;
    return list;
}

int channel_gap(std::uint32_t a, std::uint32_t b) {
    const int dr = std::abs(int(red_of(a)) - int(red_of(b)));
    const int dg = std::abs(int(green_of(a)) - int(green_of(b)));
    const int db = std::abs(int(blue_of(a)) - int(blue_of(b)));
    return std::max({dr, dg, db});
}

std::string hex(std::uint32_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFF);
    return buf;
}

::testing::AssertionResult colour_at(const Image& img, float x, float y, std::uint32_t want,
                                     int tolerance = 12) {
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    if (px < 0 || py < 0 || px >= img.width || py >= img.height)
        return ::testing::AssertionFailure() << "(" << px << "," << py << ") is off the frame";
    const std::uint32_t got = img.at(px, py);
    if (channel_gap(got, want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << px << "," << py << ") is #" << hex(got) << ", want #" << hex(want);
}

class WindowDraw : public ::testing::Test {
  protected:
    static constexpr int kW = 1200, kH = 800;
    static constexpr float kPpu = kH / 7.5f; // pixels per world unit

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0); // never a real window, even run by hand
        dir_ =
            std::filesystem::temp_directory_path() / ("lm-sdl-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        open(kW, kH);
    }
    void TearDown() override {
        window_.close();
        std::filesystem::remove_all(dir_);
    }

    void open(int w, int h) {
        std::string error;
        ASSERT_TRUE(window_.open({w, h, "test", LM_TEST_DATA_DIR}, error)) << error;
    }

    // Draws the list `frames` times (rasters settle over a few frames) and reads it back.
    Image frame(const RenderList& list, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            window_.draw(list);
            window_.present();
        }
        const std::string path = (dir_ / "frame.png").string();
        std::string error;
        EXPECT_TRUE(window_.save_png(path, error)) << error;
        return read_png(path).value_or(Image{});
    }

    // The item's last frame after turning into place (a new angle each frame): SDL turns it.
    Image arriving(const DrawItem& item) {
        for (float behind : {2.0f, 1.0f}) {
            DrawItem before = item;
            before.sprite.rotation_deg -= behind;
            frame(scene({before}));
        }
        return frame(scene({item}));
    }

    // The item held still for a while: drawn from a raster made already turned.
    Image settled(const DrawItem& item) { return frame(scene({item}), 6); }

    // World point to pixel with the default camera in a kW x kH window.
    static float px(float wx) { return kW / 2.0f + wx * kPpu; }
    static float py(float wy) { return kH / 2.0f - wy * kPpu; }

    // The quadrant colours seen around (x, y) at half a unit out: top-left, top-right,
    // bottom-left, bottom-right.
    void expect_quadrants(const Image& img, float x, float y, std::uint32_t tl, std::uint32_t tr,
                          std::uint32_t bl, std::uint32_t br) {
        EXPECT_TRUE(colour_at(img, px(x - 0.5f), py(y + 0.5f), tl)) << "top-left";
        EXPECT_TRUE(colour_at(img, px(x + 0.5f), py(y + 0.5f), tr)) << "top-right";
        EXPECT_TRUE(colour_at(img, px(x - 0.5f), py(y - 0.5f), bl)) << "bottom-left";
        EXPECT_TRUE(colour_at(img, px(x + 0.5f), py(y - 0.5f), br)) << "bottom-right";
    }

    Window window_;
    std::filesystem::path dir_;
};

TEST_F(WindowDraw, WindowHasTheAskedPixelSize) {
    EXPECT_EQ(window_.pixel_width(), kW);
    EXPECT_EQ(window_.pixel_height(), kH);
}

TEST_F(WindowDraw, FrameIsNotBlank) {
    const Image img =
        frame(scene({quadrants(-3, 1), quadrants(2, -1, 3, 1.5f, 20), quadrants(4, 2, -1, 1)}));
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    double sum = 0, sum2 = 0;
    for (std::uint32_t p : img.argb) {
        const double v = red_of(p) + green_of(p) + blue_of(p);
        sum += v;
        sum2 += v * v;
    }
    const double n = static_cast<double>(img.argb.size());
    const double variance = sum2 / n - (sum / n) * (sum / n);
    EXPECT_GT(variance, 1000.0);
}

TEST_F(WindowDraw, SkyIsATopToBottomGradient) {
    const Image img = frame(scene({}));
    RenderList list;
    const auto top = 0xFF000000u | (std::uint32_t(std::lround(list.sky_top.r * 255)) << 16) |
                     (std::uint32_t(std::lround(list.sky_top.g * 255)) << 8) |
                     std::uint32_t(std::lround(list.sky_top.b * 255));
    EXPECT_TRUE(colour_at(img, 600, 0, 0x8FD3FF, 2));
    EXPECT_TRUE(colour_at(img, 600, kH - 1, 0xD6F1FF, 2));
    EXPECT_TRUE(colour_at(img, 10, 0, top, 2));
    // Halfway down, halfway between.
    EXPECT_TRUE(colour_at(img, 600, kH / 2.0f, 0xB2E2FF, 3));
}

struct PointCase {
    float x, y;
};

TEST_F(WindowDraw, SpritesLandOnTheirWorldPoints) {
    for (const PointCase c : {PointCase{0, 0}, {-4, 2}, {3.5f, -2.25f}, {4.6f, 2.7f}}) {
        SCOPED_TRACE(testing::Message() << "sprite at " << c.x << "," << c.y);
        const Image img = frame(scene({quadrants(c.x, c.y)}));
        expect_quadrants(img, c.x, c.y, kRed, kGreen, kBlue, kYellow);
        // Just outside the 2x2 box it is sky again.
        EXPECT_FALSE(colour_at(img, px(c.x + 1.1f), py(c.y), kGreen));
        EXPECT_FALSE(colour_at(img, px(c.x), py(c.y + 1.1f), kRed));
    }
}

TEST_F(WindowDraw, PivotIsTheWorldPoint) {
    DrawItem item = quadrants(0, 0);
    item.sprite.pivot_x = 0; // bottom-left corner on the origin: the box is up and right
    item.sprite.pivot_y = 0;
    expect_quadrants(frame(scene({item})), 1, 1, kRed, kGreen, kBlue, kYellow);
}

struct ShapeCase {
    const char* name;
    float w, h, angle;
    std::uint32_t tl, tr, bl, br;
};

// Each is checked while turning into place and once settled, so both ways of drawing a turned
// sprite must agree.
TEST_F(WindowDraw, MirroringAndTurning) {
    const ShapeCase cases[] = {
        {"upright", 2, 2, 0, kRed, kGreen, kBlue, kYellow},
        {"mirrored left-right", -2, 2, 0, kGreen, kRed, kYellow, kBlue},
        {"mirrored upside down", 2, -2, 0, kBlue, kYellow, kRed, kGreen},
        {"quarter turn counter-clockwise", 2, 2, 90, kGreen, kYellow, kRed, kBlue},
        {"quarter turn clockwise", 2, 2, -90, kBlue, kRed, kYellow, kGreen},
        {"half turn", 2, 2, 180, kYellow, kBlue, kGreen, kRed},
        {"mirrored, then turned", -2, 2, 90, kRed, kBlue, kGreen, kYellow},
    };
    for (const ShapeCase& c : cases) {
        const DrawItem item = quadrants(1, -1, c.w, c.h, c.angle);
        SCOPED_TRACE(c.name);
        expect_quadrants(arriving(item), 1, -1, c.tl, c.tr, c.bl, c.br);
        expect_quadrants(settled(item), 1, -1, c.tl, c.tr, c.bl, c.br);
    }
}

TEST_F(WindowDraw, TurnedAboutThePivot) {
    DrawItem item = quadrants(0, 0, 2, 1, 90);
    item.sprite.pivot_x = 0; // the left end stays put, like a hammer's handle
    item.sprite.pivot_y = 0.5f;
    for (bool still : {false, true}) {
        SCOPED_TRACE(still ? "settled" : "arriving");
        const Image img = still ? settled(item) : arriving(item);
        // Pointing up now: the art's right half (green, yellow) is on top.
        EXPECT_TRUE(colour_at(img, px(-0.25f), py(1.5f), kGreen));
        EXPECT_TRUE(colour_at(img, px(0.25f), py(1.5f), kYellow));
        EXPECT_TRUE(colour_at(img, px(-0.25f), py(0.5f), kRed));
        EXPECT_TRUE(colour_at(img, px(0.25f), py(0.5f), kBlue));
        EXPECT_FALSE(colour_at(img, px(1), py(0), kGreen)); // where it lay before turning
    }
}

TEST_F(WindowDraw, OddAnglesTurnTheSameWayArrivingAndSettled) {
    const DrawItem item = quadrants(0, 0, 3, 2, 30);
    const Image first = arriving(item);
    const Image still = settled(item);
    int differing = 0;
    for (std::size_t i = 0; i < first.argb.size(); ++i)
        if (channel_gap(first.argb[i], still.argb[i]) > 64) ++differing;
    // Only edge pixels may differ between SDL's turning and the rasterised one.
    EXPECT_LT(differing, 2500);
    // The art's top-left (red) corner turned 30 degrees counter-clockwise about the centre.
    const float a = 30 * 3.14159265f / 180;
    const float cx = -0.9f, cy = 0.6f; // inside the red quadrant, upright
    const float x = cx * std::cos(a) - cy * std::sin(a), y = cx * std::sin(a) + cy * std::cos(a);
    EXPECT_TRUE(colour_at(first, px(x), py(y), kRed));
    EXPECT_TRUE(colour_at(still, px(x), py(y), kRed));
}

TEST_F(WindowDraw, AlphaZeroDrawsNothing) {
    const Image sky = frame(scene({}));
    DrawItem hidden = quadrants(0, 0, 4, 4);
    hidden.sprite.color.a = 0;
    DrawItem spark;
    spark.kind = DrawItem::Kind::Particle;
    spark.particle.size = 1;
    spark.particle.color.a = 0;
    const Image img = frame(scene({hidden, spark}));
    EXPECT_EQ(img.argb, sky.argb);
}

TEST_F(WindowDraw, ColourTintsAndAlphaFades) {
    DrawItem red = sprite("white.svg", -2, 0, 1, 1);
    red.sprite.color = {1, 0, 0, 1};
    DrawItem half = sprite("white.svg", 2, 0, 1, 1);
    half.sprite.color = {0, 0, 0, 0.5f};
    const Image sky = frame(scene({}));
    const Image img = frame(scene({red, half}));
    EXPECT_TRUE(colour_at(img, px(-2), py(0), kRed, 2));
    // Half-transparent black over the sky: half the sky's brightness.
    const std::uint32_t under = sky.at(static_cast<int>(px(2)), static_cast<int>(py(0)));
    const std::uint32_t want =
        ((red_of(under) / 2) << 16) | ((green_of(under) / 2) << 8) | (blue_of(under) / 2);
    EXPECT_TRUE(colour_at(img, px(2), py(0), want, 4));
}

TEST_F(WindowDraw, LaterItemsDrawOverEarlierOnes) {
    DrawItem back = sprite("white.svg", 0, 0, 2, 2);
    back.sprite.color = {0, 0, 1, 1};
    DrawItem front = sprite("white.svg", 0, 0, 1, 1);
    front.sprite.color = {1, 0, 0, 1};
    const Image img = frame(scene({back, front}));
    EXPECT_TRUE(colour_at(img, px(0), py(0), kRed, 2));
    EXPECT_TRUE(colour_at(img, px(0.75f), py(0), kBlue, 2));
}

TEST_F(WindowDraw, TiledSpritesRepeatFromTheBottomLeft) {
    DrawItem wall = quadrants(0, 0, 2, 1.5f);
    wall.sprite.pivot_x = 0;
    wall.sprite.pivot_y = 0;
    wall.sprite.tiled = true;
    wall.sprite.tile_width = 1;
    wall.sprite.tile_height = 1;
    const Image img = frame(scene({wall}));
    // Bottom row: two whole tiles side by side.
    for (float x0 : {0.0f, 1.0f}) {
        EXPECT_TRUE(colour_at(img, px(x0 + 0.25f), py(0.75f), kRed)) << x0;
        EXPECT_TRUE(colour_at(img, px(x0 + 0.75f), py(0.75f), kGreen)) << x0;
        EXPECT_TRUE(colour_at(img, px(x0 + 0.25f), py(0.25f), kBlue)) << x0;
        EXPECT_TRUE(colour_at(img, px(x0 + 0.75f), py(0.25f), kYellow)) << x0;
        // Top row is cut at the box: only the lower half of the next tile shows.
        EXPECT_TRUE(colour_at(img, px(x0 + 0.25f), py(1.25f), kBlue)) << x0;
        EXPECT_TRUE(colour_at(img, px(x0 + 0.75f), py(1.25f), kYellow)) << x0;
    }
    EXPECT_FALSE(colour_at(img, px(1), py(1.6f), kRed)); // nothing above the box
    EXPECT_FALSE(colour_at(img, px(2.1f), py(0.5f), kRed));
}

TEST_F(WindowDraw, AGrowingTiledSpriteAddsTilesAndNeverStretchesThem) {
    // A layer poured from its right end: mirrored, its pivot on the right, a little wider each
    // frame. Every whole tile keeps its unit size at the same place from the pivot, so the
    // picture repeats more often as the box widens instead of being pulled wider.
    const float right = 2.5f;
    for (int f = 0; f < 10; ++f) {
        const float w = 1.3f + 0.29f * f;
        SCOPED_TRACE(testing::Message() << "width " << w);
        DrawItem layer = quadrants(right, -1, -w, 1);
        layer.sprite.pivot_x = 0;
        layer.sprite.pivot_y = 0;
        layer.sprite.tiled = true;
        layer.sprite.tile_width = 1;
        layer.sprite.tile_height = 1;
        const Image img = frame(scene({layer}));
        for (int k = 0; k < static_cast<int>(w); ++k) {
            SCOPED_TRACE(testing::Message() << "tile " << k << " from the pivot");
            const float x = right - static_cast<float>(k); // the tile's right edge
            // Mirrored: the art's left half shows on the tile's right.
            EXPECT_TRUE(colour_at(img, px(x - 0.25f), py(-0.25f), kRed));
            EXPECT_TRUE(colour_at(img, px(x - 0.75f), py(-0.25f), kGreen));
            EXPECT_TRUE(colour_at(img, px(x - 0.25f), py(-0.75f), kBlue));
            EXPECT_TRUE(colour_at(img, px(x - 0.75f), py(-0.75f), kYellow));
        }
        EXPECT_FALSE(colour_at(img, px(right - w - 0.05f), py(-0.25f), kRed)) << "left of it";
        EXPECT_FALSE(colour_at(img, px(right + 0.05f), py(-0.25f), kGreen)) << "right of it";
    }
}

TEST_F(WindowDraw, ScaleTweenKeepsTheArtInItsBox) {
    // A new size every frame is drawn from the nearest cached raster step, scaled.
    for (int f = 0; f < 12; ++f) {
        const float size = 1.2f + 0.07f * f;
        SCOPED_TRACE(testing::Message() << "size " << size);
        const float w = size, h = size * 0.6f; // squashed, so width and height can't swap
        const Image img = frame(scene({quadrants(0, 0, w, h)}));
        EXPECT_TRUE(colour_at(img, px(-w / 4), py(h / 4), kRed));
        EXPECT_TRUE(colour_at(img, px(w / 4), py(-h / 4), kYellow));
        EXPECT_FALSE(colour_at(img, px(w / 2 + 0.05f), py(h / 4), kGreen));
        EXPECT_FALSE(colour_at(img, px(w / 4), py(h / 2 + 0.05f), kGreen));
    }
}

TEST_F(WindowDraw, MissingAndBrokenArtShowMagentaAndDrawingGoesOn) {
    DrawItem missing = sprite("no/such/art.svg", -2, 0, 1, 1);
    missing.sprite.color = {0, 1, 0, 1}; // a tint must not hide that the art is missing
    DrawItem broken = sprite("broken.svg", 0, 0, 1, 1, 30);
    DrawItem fine = quadrants(3, 0);
    for (int frames : {1, 6}) {
        const Image img = frame(scene({missing, broken, fine}), frames);
        EXPECT_TRUE(colour_at(img, px(-2), py(0), kMagenta, 2));
        EXPECT_TRUE(colour_at(img, px(0), py(0), kMagenta, 2));
        expect_quadrants(img, 3, 0, kRed, kGreen, kBlue, kYellow);
    }
}

TEST_F(WindowDraw, AbsoluteArtPathsIgnoreTheAssetFolder) {
    const std::string absolute = std::string(LM_TEST_DATA_DIR) + "/quadrants.svg";
    expect_quadrants(frame(scene({sprite(absolute, 0, 0, 2, 2)})), 0, 0, kRed, kGreen, kBlue,
                     kYellow);
}

TEST_F(WindowDraw, ParticlesAreColouredSoftSparks) {
    DrawItem star;
    star.kind = DrawItem::Kind::Particle;
    star.particle.x = -1;
    star.particle.size = 0.6f;
    star.particle.shape = 1;
    star.particle.color = {1.0f, 0.882f, 0.361f, 1}; // #FFE15C
    DrawItem dot = star;
    dot.particle.x = 1;
    dot.particle.shape = 0;
    dot.particle.color = {1.0f, 0.604f, 0.835f, 1}; // #FF9AD5
    const Image img = frame(scene({star, dot}));
    EXPECT_TRUE(colour_at(img, px(-1), py(0), 0xFFE15C, 16));
    EXPECT_TRUE(colour_at(img, px(1), py(0), 0xFF9AD5, 16));
    // Soft: the edge of a dot fades into the sky rather than stopping hard.
    EXPECT_FALSE(colour_at(img, px(1.28f), py(0), 0xFF9AD5, 16));
}

class WideWindow : public WindowDraw {
  protected:
    void SetUp() override {
        WindowDraw::SetUp();
        window_.close();
        open(1600, 800); // view 1200x800 at x 200
    }
};

TEST_F(WideWindow, ViewIsLetterboxedAndOffViewPartsStayOffTheBars) {
    // Waiting off-view to the left, as parts do before they fly in.
    const Image img = frame(scene({quadrants(-6.6f, 0), quadrants(0, 0)}));
    ASSERT_EQ(img.width, 1600);
    window_.close();
    open(1600, 800);
    const Image without = frame(scene({quadrants(0, 0)}));
    // The bars are the same pixels whether the sprite waits behind them or not.
    for (int y = 0; y < 800; y += 7)
        for (int x : {0, 100, 150, 199, 1400, 1599})
            ASSERT_EQ(img.at(x, y), without.at(x, y)) << x << "," << y;
    const std::uint32_t bar = img.at(10, 10), sky = img.at(210, 10); // just inside the view
    EXPECT_LT(red_of(bar) + green_of(bar) + blue_of(bar),
              red_of(sky) + green_of(sky) + blue_of(sky))
        << "bars are darker than the sky";
    // The view is centred: the sprite at the origin sits in the window's middle.
    EXPECT_TRUE(colour_at(img, 800 - 0.5f * kPpu, 400 - 0.5f * kPpu, kRed));
    EXPECT_TRUE(colour_at(img, 800 + 0.5f * kPpu, 400 + 0.5f * kPpu, kYellow));
}

// The bars carry the scene's sky and ground on beyond the picture, darker away from it, by
// the rule the page follows too.
TEST_F(WideWindow, TheBarsCarryTheSkyAndTheGroundOnDarkerAwayFromThePicture) {
    RenderList list = scene({quadrants(0, 0)});
    list.ground = {{-2.5f, {0.5f, 0.8f, 0.4f, 1}}};
    const Image img = frame(list);
    const ViewTransform t = make_view_transform(list.camera, 1600, 800);
    const std::vector<int> rows = ground_rows(list, t);
    const auto want = [&](int d, int y) {
        const Rgba c = carried_colour(list, t.view, rows, y);
        const float f = bar_fade(d, 200);
        const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
        return (byte(c.r * f) << 16) | (byte(c.g * f) << 8) | byte(c.b * f);
    };
    for (const int y : {0, 300, rows[0] - 1, rows[0], 799})
        for (const int d : {0, 99, 199}) {
            EXPECT_EQ(img.at(199 - d, y) & 0xFFFFFF, want(d, y))
                << "left, " << d << " out, row " << y;
            EXPECT_EQ(img.at(1400 + d, y) & 0xFFFFFF, want(d, y))
                << "right, " << d << " out, row " << y;
        }
}

// The one SDL window these tests have open.
SDL_Window* open_sdl_window() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

TEST_F(WindowDraw, ResizingReLetterboxesAndRedrawsArtAtTheNewScale) {
    const RenderList list = scene({quadrants(0, 0, 2, 2), quadrants(-3, 1, 2, 2, 45)});
    frame(list, 4);
    SDL_Window* sdl_window = open_sdl_window();
    ASSERT_NE(sdl_window, nullptr);
    SDL_SetWindowSize(sdl_window, 800, 1200); // turned to portrait: bars above and below
    window_.poll();
    ASSERT_EQ(window_.pixel_width(), 800);
    ASSERT_EQ(window_.pixel_height(), 1200);
    const Image img = frame(list);
    ASSERT_EQ(img.width, 800);
    const float ppu = 800 / 11.25f; // the view is now 800x533, at y 333
    const auto at = [&](float wx, float wy) {
        return std::pair{400 + wx * ppu, 333 + 533 / 2.0f - wy * ppu};
    };
    for (auto [wx, wy, want] : {std::tuple{-0.5f, 0.5f, kRed},
                                {0.5f, 0.5f, kGreen},
                                {-0.5f, -0.5f, kBlue},
                                {0.5f, -0.5f, kYellow}}) {
        const auto [x, y] = at(wx, wy);
        EXPECT_TRUE(colour_at(img, x, y, want)) << wx << "," << wy;
    }
    // Sharp at the new scale: just outside the 2-unit box is sky, not a stretched old raster.
    const auto [ex, ey] = at(1.05f, 0.5f);
    EXPECT_FALSE(colour_at(img, ex, ey, kGreen));
    EXPECT_EQ(img.at(400, 100), img.at(10, 100)) << "a row of the bar above is one colour";
    EXPECT_EQ(img.at(400, 1190), img.at(790, 1190)) << "so is one of the bar below";
}

TEST_F(WindowDraw, SavingNeedsADrawnFrameAndAWritablePath) {
    Window fresh;
    std::string error;
    EXPECT_FALSE(fresh.save_png((dir_ / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
    frame(scene({}));
    error.clear();
    EXPECT_FALSE(window_.save_png((dir_ / "no-such-dir" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WindowDraw, SavedFrameIsTheLastDrawnEvenAfterPresent) {
    window_.draw(scene({quadrants(0, 0)}));
    window_.present();
    window_.poll();
    const std::string path = (dir_ / "later.png").string();
    std::string error;
    ASSERT_TRUE(window_.save_png(path, error)) << error;
    expect_quadrants(read_png(path).value(), 0, 0, kRed, kGreen, kBlue, kYellow);
}

TEST_F(WindowDraw, ATextureOffsetShiftsThePictureAndWrapsItInsideItsBox) {
    const struct {
        const char* what;
        float width, offset_x, offset_y;
        std::uint32_t tl, tr, bl, br;
    } cases[] = {
        {"none", 2, 0, 0, kRed, kGreen, kBlue, kYellow},
        {"half across", 2, 0.5f, 0, kGreen, kRed, kYellow, kBlue},
        {"half up", 2, 0, 0.5f, kBlue, kYellow, kRed, kGreen},
        {"one and a half across wraps", 2, 1.5f, 0, kGreen, kRed, kYellow, kBlue},
        {"minus a half across", 2, -0.5f, 0, kGreen, kRed, kYellow, kBlue},
        {"mirrored, then half across", -2, 0.5f, 0, kRed, kGreen, kBlue, kYellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem item = quadrants(0, 0, c.width, 2);
        item.sprite.offset_x = c.offset_x;
        item.sprite.offset_y = c.offset_y;
        expect_quadrants(frame(scene({item})), 0, 0, c.tl, c.tr, c.bl, c.br);
    }
}

TEST_F(WindowDraw, LeavesFullScreenWhenAsked) {
    EXPECT_FALSE(window_.fullscreen());
    window_.set_fullscreen(false); // already a window: nothing changes
    EXPECT_FALSE(window_.fullscreen());
    window_.set_fullscreen(true);
    window_.poll();
    ASSERT_TRUE(window_.fullscreen());
    window_.set_fullscreen(false);
    window_.poll();
    EXPECT_FALSE(window_.fullscreen());
}

// Full screen on the display: the frame is the display's own size, the picture its largest
// 3:2 rectangle between bars, the art drawn anew for it (its edges where the new pixels per
// unit put them, not stretched from the window's). (Back in a window: the X server test.)
TEST_F(WindowDraw, FullScreenDrawsAtTheDisplaysPixelsBetweenBars) {
    const RenderList list = scene({quadrants(0, 0, 2, 2)});
    frame(list);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    window_.set_fullscreen(true);
    window_.poll();
    const Image full = frame(list);
    ASSERT_EQ(full.width, mode.w);
    ASSERT_EQ(full.height, mode.h);
    const ViewRect v = letterbox(mode.w, mode.h, 1.5f);
    ASSERT_TRUE(v.x > 0 || v.y > 0) << "the display is 3:2: no bars to see";
    const std::uint32_t bar = full.at(0, 0);
    EXPECT_EQ(full.at(mode.w - 1, 0), bar) << "both bars' far edges, or the top bar's row";
    EXPECT_NE(full.at(v.x + v.w / 2, v.y), bar) << "the sky begins where the view does";
    const float ppu = static_cast<float>(v.h) / 7.5f;
    const float cx = static_cast<float>(v.x) + static_cast<float>(v.w) / 2;
    const float cy = static_cast<float>(v.y) + static_cast<float>(v.h) / 2;
    EXPECT_TRUE(colour_at(full, cx - ppu + 1.5f, cy - 0.5f * ppu, kRed));
    EXPECT_FALSE(colour_at(full, cx - ppu - 1.5f, cy - 0.5f * ppu, kRed, 60)) << "left edge";
    EXPECT_TRUE(colour_at(full, cx + ppu - 1.5f, cy + ppu - 1.5f, kYellow));
    EXPECT_FALSE(colour_at(full, cx + ppu + 1.5f, cy + ppu + 1.5f, kYellow, 60))
        << "bottom right corner";
}

TEST(WindowLife, ClosedOrNeverOpenedWindowIsHarmless) {
    Window w;
    EXPECT_FALSE(w.is_open());
    EXPECT_TRUE(w.poll().quit);
    w.draw(RenderList{});
    w.present();
    EXPECT_EQ(w.pixel_width(), 0);
    w.set_fullscreen(true);
    EXPECT_FALSE(w.fullscreen());
    w.close();
    w.close();
}

// A sprite drawn as an outline (the marker of a part's place) shows only a white line around
// its picture's shape, and a faint wash inside through which the sky still shows.
TEST_F(WindowDraw, AnOutlineShowsTheShapesEdgeNotItsPicture) {
    const Image sky = frame(scene({}));
    DrawItem marker = quadrants(0, 0, 2, 2);
    marker.sprite.outline = true;
    const Image img = frame(scene({marker}));
    const std::uint32_t white = 0xFFFFFF;
    for (const auto& [x, y] : {std::pair{-0.98f, 0.5f}, {0.98f, -0.5f}, {0.5f, 0.98f}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_TRUE(colour_at(img, px(x), py(y), white, 20)) << "the line along the edge";
    }
    // Inside: not the picture's red, but the sky a little whitened.
    const float ix = px(-0.5f), iy = py(0.5f);
    EXPECT_FALSE(colour_at(img, ix, iy, kRed, 60));
    const std::uint32_t under = sky.at(static_cast<int>(ix), static_cast<int>(iy));
    EXPECT_GT(red_of(img.at(static_cast<int>(ix), static_cast<int>(iy))), red_of(under));
    EXPECT_TRUE(colour_at(img, px(1.2f), py(0),
                          sky.at(static_cast<int>(px(1.2f)), static_cast<int>(py(0))), 2))
        << "nothing outside the shape";
}

} // namespace
} // namespace lm::sdl
