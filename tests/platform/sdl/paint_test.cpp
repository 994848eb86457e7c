// The window's software painter against small floating-point references written here: rasters
// and their runs, unscaled painting (with and without a tint, through clip boxes), and mapped
// painting (stretched, mirrored, turned, part of a raster), which must give the same pixels
// however the frame is cut into clip boxes.
#include "platform/sdl/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lm::sdl {
namespace {

using Px = std::uint32_t;

constexpr Px kSentinel = 0xFF123456u; // a frame colour no test raster paints
constexpr Px kPadding = 0x5A5A5A5Au;  // the columns past a frame's width, inside its pitch

int channel(Px p, int shift) { return static_cast<int>((p >> shift) & 0xFFu); }
int alpha(Px p) { return channel(p, 24); }

Px argb(int a, int r, int g, int b) {
    return static_cast<Px>(a) << 24 | static_cast<Px>(r) << 16 | static_cast<Px>(g) << 8 |
           static_cast<Px>(b);
}

// Straight colour to premultiplied, rounded to the nearest.
Px premultiplied(int a, int r, int g, int b) {
    auto m = [a](int c) { return static_cast<int>(std::lround(c * a / 255.0)); };
    return argb(a, m(r), m(g), m(b));
}

std::string hex(Px p) {
    std::ostringstream s;
    s << std::hex << "0x" << p;
    return s.str();
}

// A frame with its own pixels. The pitch is wider than the frame, and the columns in between
// hold kPadding, so painting past a row's end shows.
struct TestFrame {
    int width, height, pitch;
    std::vector<Px> store;

    TestFrame(int w, int h, Px colour = kSentinel) : width(w), height(h), pitch(w + 3) {
        store.assign(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h), kPadding);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = colour;
    }
    Frame frame() { return {store.data(), width, height, pitch}; }
    Px& at(int x, int y) {
        return store[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                     static_cast<std::size_t>(x)];
    }
    Px at(int x, int y) const {
        return store[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                     static_cast<std::size_t>(x)];
    }
    bool padding_intact() const {
        for (int y = 0; y < height; ++y)
            for (int x = width; x < pitch; ++x)
                if (at(x, y) != kPadding) return false;
        return true;
    }
};

// Random opaque colours, top byte 0xFF.
void scatter(TestFrame& f, std::mt19937& rng) {
    std::uniform_int_distribution<Px> any(0, 0xFFFFFF);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            f.at(x, y) = any(rng) | 0xFF000000u;
}

// Premultiplied pixels in stretches of one kind each: transparent, opaque or see-through (alpha
// 1..254, the ends included), of 1 to 24 columns, so rows hold long opaque runs for copying,
// see-through runs of every length for the four-at-a-time blend and its tail, and short and
// long gaps. Some rows are all one kind.
std::vector<Px> stretches(int w, int h, std::mt19937& rng) {
    std::vector<Px> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uniform_int_distribution<int> kind_of(0, 2), length(1, 24), byte(0, 255), partial(1, 254),
        edge(0, 5);
    for (int y = 0; y < h; ++y) {
        const int whole_row = y % 5 == 1 ? 1 : y % 5 == 3 ? 2 : -1; // opaque / see-through rows
        for (int x = 0; x < w;) {
            const int kind = whole_row >= 0 ? whole_row : kind_of(rng);
            const int end = std::min(w, x + length(rng));
            for (; x < end; ++x) {
                int a = kind == 0 ? 0 : kind == 1 ? 255 : partial(rng);
                if (kind == 2 && edge(rng) == 0) a = byte(rng) < 128 ? 1 : 254;
                p[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)] = premultiplied(a, byte(rng), byte(rng), byte(rng));
            }
        }
    }
    return p;
}

Raster random_raster(int w, int h, std::mt19937& rng) { return Raster(w, h, stretches(w, h, rng)); }

// ---- the floating-point reference --------------------------------------------------------

// A premultiplied source colour in 0..255 per channel, alpha included: [a, r, g, b].
using Colour = std::array<double, 4>;

Colour of(Px p) {
    return {1.0 * alpha(p), 1.0 * channel(p, 16), 1.0 * channel(p, 8), 1.0 * channel(p, 0)};
}

// Source `s` (premultiplied) tinted, over opaque `d`: with straight colour c = s / a, the
// tinted straight colour is c * tint and alpha a * tint.a, and out = c * a + d * (1 - a).
std::array<double, 3> over(const Colour& s, Px d, const Tint& t) {
    const double a = s[0] / 255.0;
    const double ta = t.a / 255.0, out_a = a * ta;
    const double tc[3] = {t.r / 255.0, t.g / 255.0, t.b / 255.0};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const double straight = a > 0 ? s[i + 1] / a : 0; // 0..255
        out[static_cast<std::size_t>(i)] =
            straight * tc[i] * out_a + channel(d, 16 - 8 * i) * (1 - out_a);
    }
    return out;
}

// How many levels a frame pixel's colour is away from the reference rounded to whole levels:
// the painter rounds in more than one step, so it may land one level off.
int error(Px actual, const std::array<double, 3>& want) {
    int e = 0;
    for (int i = 0; i < 3; ++i)
        e = std::max(e, std::abs(channel(actual, 16 - 8 * i) -
                                 static_cast<int>(std::lround(want[static_cast<std::size_t>(i)]))));
    return e;
}

// Counts failures and reports the first few with where they are.
class Findings {
  public:
    explicit Findings(std::string what) : what_(std::move(what)) {}
    void add(int x, int y, const std::string& detail) {
        if (++count_ <= 5) ADD_FAILURE() << what_ << " at (" << x << ", " << y << "): " << detail;
    }
    ~Findings() {
        if (count_ > 5) ADD_FAILURE() << what_ << ": " << count_ << " pixels wrong in all";
    }

  private:
    std::string what_;
    int count_ = 0;
};

// ---- Raster ------------------------------------------------------------------------------

// The runs of every row: in order, inside the row, covering every pixel that is not
// transparent; opaque runs hold only opaque pixels; first_drawn and end_drawn bound exactly the
// pixels that are not transparent. Transparent pixels inside a see-through run are allowed
// (blending them changes nothing).
void expect_runs_sound(const Raster& r, const std::vector<Px>& pixels, const std::string& what) {
    for (int y = 0; y < r.height(); ++y) {
        SCOPED_TRACE(what + ", row " + std::to_string(y));
        std::vector<int> covered(static_cast<std::size_t>(r.width()), 0);
        int last_end = 0;
        for (const Raster::Run* run = r.runs_begin(y); run != r.runs_end(y); ++run) {
            EXPECT_GT(run->length, 0);
            EXPECT_GE(run->start, last_end) << "runs out of order or overlapping";
            EXPECT_LE(run->start + run->length, r.width());
            last_end = run->start + run->length;
            for (int x = std::max(0, run->start); x < std::min(r.width(), last_end); ++x) {
                ++covered[static_cast<std::size_t>(x)];
                if (run->opaque) {
                    EXPECT_EQ(alpha(r.at(x, y)), 255) << "opaque run holds column " << x;
                }
            }
        }
        int first = -1, end = 0;
        for (int x = 0; x < r.width(); ++x) {
            const Px p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width()) +
                                static_cast<std::size_t>(x)];
            EXPECT_EQ(r.at(x, y), p) << "pixel kept as given, column " << x;
            if (alpha(p) == 0) continue;
            EXPECT_EQ(covered[static_cast<std::size_t>(x)], 1) << "column " << x << " in no run";
            if (first < 0) first = x;
            end = x + 1;
        }
        if (first < 0) {
            EXPECT_EQ(r.first_drawn(y), r.end_drawn(y)) << "a transparent row draws nothing";
        } else {
            EXPECT_EQ(r.first_drawn(y), first);
            EXPECT_EQ(r.end_drawn(y), end);
        }
    }
}

// One row per string: '.' transparent, '#' opaque, '+' see-through.
std::vector<Px> drawn(const std::vector<std::string>& rows) {
    std::vector<Px> p;
    for (const std::string& row : rows)
        for (const char c : row)
            p.push_back(c == '#' ? 0xFF336699u : c == '+' ? premultiplied(100, 200, 50, 10) : 0u);
    return p;
}

TEST(Raster, RunsCoverExactlyThePixelsThatAreNotTransparent) {
    const std::string opaque_long(40, '#'), clear_long(30, '.');
    const std::vector<std::vector<std::string>> pictures = {
        {"#"},
        {"."},
        {"+"},
        {"..........", "##########", "++++++++++", "#.#.#.#.#."},
        {"....+++....", "###.....###", ".+.+.+.+.+.", "+.........+"},
        {opaque_long + clear_long + "+" + opaque_long},
        {"+" + opaque_long + "+", "." + opaque_long + ".", "#" + clear_long + "#"},
        {"#######.#######", "################", "################.", ".################"},
        {"++++++++++++++++#+++++++++++++++", "#+" + opaque_long + "+#", "...+.......+..."},
    };
    for (const auto& rows : pictures) {
        const int h = static_cast<int>(rows.size());
        // The same width on every row, so the picture is a rectangle.
        std::vector<std::string> padded = rows;
        int widest = 0;
        for (const std::string& r : rows)
            widest = std::max(widest, static_cast<int>(r.size()));
        for (std::string& r : padded)
            r.resize(static_cast<std::size_t>(widest), '.');
        const std::vector<Px> p = drawn(padded);
        const Raster r(widest, h, p);
        ASSERT_EQ(r.width(), widest);
        ASSERT_EQ(r.height(), h);
        expect_runs_sound(r, p, rows[0].substr(0, 20));
    }
    std::mt19937 rng(7);
    for (const int w : {1, 2, 3, 5, 8, 17, 64, 333}) {
        const std::vector<Px> p = stretches(w, 12, rng);
        expect_runs_sound(Raster(w, 12, p), p, "random, width " + std::to_string(w));
    }
}

TEST(Raster, LongOpaqueStretchesAreCopiedNotBlended) {
    // A run marked opaque is copied as it stands; a long wholly opaque row should be one.
    const std::vector<Px> p(64 * 2, 0xFF102030u);
    const Raster r(64, 2, p);
    for (int y = 0; y < 2; ++y) {
        ASSERT_EQ(r.runs_end(y) - r.runs_begin(y), 1);
        EXPECT_TRUE(r.runs_begin(y)->opaque);
        EXPECT_EQ(r.runs_begin(y)->start, 0);
        EXPECT_EQ(r.runs_begin(y)->length, 64);
    }
}

TEST(Raster, BadSizesGiveAnEmptyRaster) {
    struct Case {
        int w, h;
        std::size_t pixels;
    };
    for (const Case c : {Case{0, 5, 0}, Case{5, 0, 0}, Case{-3, 4, 12}, Case{4, -3, 12},
                         Case{3, 4, 11}, Case{3, 4, 13}, Case{0, 0, 0}, Case{3, 4, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " with " +
                     std::to_string(c.pixels));
        const Raster r(c.w, c.h, std::vector<Px>(c.pixels, 0xFFFFFFFFu));
        EXPECT_TRUE(r.empty());
        EXPECT_EQ(r.width() * r.height(), 0);
        TestFrame f(8, 8);
        const TestFrame before = f;
        paint_at(f.frame(), f.frame().bounds(), r, 0, 0, Tint{});
        Mapping m;
        m.w = m.h = 8;
        paint_mapped(f.frame(), f.frame().bounds(), r, m, Tint{});
        EXPECT_EQ(f.store, before.store);
    }
    EXPECT_TRUE(Raster::from_image(Image{}).empty());
    EXPECT_TRUE(Raster().empty());
}

TEST(Raster, FromImagePremultipliesStraightAlpha) {
    Image image(6, 5);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int a = byte(rng);
            if (x == 0) a = 0;   // colour left in a transparent pixel
            if (x == 1) a = 255; // opaque
            if (x == 2) a = 1 + y;
            image.at(x, y) = argb(a, byte(rng), byte(rng), byte(rng));
        }
    const Raster r = Raster::from_image(image);
    ASSERT_EQ(r.width(), 6);
    ASSERT_EQ(r.height(), 5);
    std::vector<Px> kept;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Px s = image.at(x, y), p = r.at(x, y);
            kept.push_back(p);
            const int a = alpha(s);
            EXPECT_EQ(alpha(p), a);
            if (a == 0) {
                EXPECT_EQ(p, 0u) << "a transparent pixel keeps no colour";
            }
            if (a == 255) {
                EXPECT_EQ(p, s);
            }
            for (const int shift : {16, 8, 0}) {
                EXPECT_NEAR(channel(p, shift), channel(s, shift) * a / 255.0, 1.0)
                    << "(" << x << ", " << y << ") " << hex(s) << " -> " << hex(p);
                EXPECT_LE(channel(p, shift), a) << "premultiplied colour above its alpha";
            }
        }
    expect_runs_sound(r, kept, "from an image");
}

// ---- paint_at ----------------------------------------------------------------------------

struct AtCase {
    const char* name;
    int w, h; // the raster
    int x, y; // where its top-left corner goes
    PixelBox clip;
    Tint tint;
};

void PrintTo(const AtCase& c, std::ostream* os) { *os << c.name; }

constexpr int kAtW = 41, kAtH = 29;
constexpr PixelBox kWhole{-100, -100, 100, 100};

const AtCase kAtCases[] = {
    {"width 1", 1, 20, 7, 3, kWhole, {}},
    {"width 3", 3, 20, 8, 3, kWhole, {}},
    {"width 4", 4, 20, 9, 3, kWhole, {}},
    {"width 5", 5, 20, 10, 3, kWhole, {}},
    {"width 17", 17, 20, 11, 3, kWhole, {}},
    {"wide, long runs", 39, 27, 1, 1, kWhole, {}},
    {"width 17 tinted", 17, 20, 3, 5, kWhole, {200, 100, 50, 255}},
    {"width 5 faded", 5, 20, 3, 5, kWhole, {255, 255, 255, 128}},
    {"width 3 tinted and faded", 3, 20, 30, 2, kWhole, {17, 240, 99, 201}},
    {"barely there", 33, 20, 3, 5, kWhole, {255, 255, 255, 1}},
    {"black tint", 33, 20, 3, 5, kWhole, {0, 0, 0, 255}},
    {"tint alpha 0", 33, 20, 3, 5, kWhole, {255, 255, 255, 0}},
    {"coloured tint alpha 0", 33, 20, 3, 5, kWhole, {10, 20, 30, 0}},
    {"clipped inside runs", 39, 27, 0, 0, {5, 3, 22, 19}, {}},
    {"clipped inside runs, tinted", 39, 27, 0, 0, {6, 4, 23, 17}, {90, 200, 255, 230}},
    {"clip of odd widths", 39, 27, 1, 0, {3, 0, 4, 29}, {}},
    {"clip 5 wide", 39, 27, 1, 0, {2, 0, 7, 29}, {}},
    {"past the left and top", 30, 20, -13, -7, kWhole, {}},
    {"past the right and bottom", 30, 20, 27, 18, kWhole, {255, 128, 0, 255}},
    {"clip past the frame", 50, 40, -5, -5, {-20, -20, 60, 60}, {}},
    {"empty clip", 30, 20, 3, 3, {10, 10, 10, 20}, {}},
    {"clip beside the raster", 10, 10, 3, 3, {20, 0, 41, 29}, {}},
    {"wholly off the frame", 10, 10, 41, 0, kWhole, {}},
};

class PaintAt : public ::testing::TestWithParam<AtCase> {};

TEST_P(PaintAt, BlendsOverTheFrameAsTheReferenceDoes) {
    const AtCase& c = GetParam();
    std::mt19937 rng(11);
    const std::vector<Px> pixels = stretches(c.w, c.h, rng);
    const Raster raster(c.w, c.h, pixels);
    TestFrame f(kAtW, kAtH);
    scatter(f, rng);
    const TestFrame before = f;
    paint_at(f.frame(), c.clip, raster, c.x, c.y, c.tint);

    const PixelBox painted =
        intersect(intersect(c.clip, f.frame().bounds()), {c.x, c.y, c.x + c.w, c.y + c.h});
    Findings wrong(c.name);
    for (int y = 0; y < kAtH; ++y)
        for (int x = 0; x < kAtW; ++x) {
            const Px was = before.at(x, y), now = f.at(x, y);
            const bool inside =
                x >= painted.x0 && x < painted.x1 && y >= painted.y0 && y < painted.y1;
            const Px s = inside ? raster.at(x - c.x, y - c.y) : 0;
            if (!inside || alpha(s) == 0 || c.tint.a == 0) {
                if (now != was) wrong.add(x, y, "touched: " + hex(was) + " -> " + hex(now));
                continue;
            }
            if (alpha(now) != 255) wrong.add(x, y, "top byte not 0xFF: " + hex(now));
            const int e = error(now, over(of(s), was, c.tint));
            if (e > 1)
                wrong.add(x, y,
                          hex(s) + " over " + hex(was) + " gave " + hex(now) + ", off by " +
                              std::to_string(e));
        }
    EXPECT_TRUE(f.padding_intact());
}

// The frame's top byte is never read: a frame holding anything there paints the same colours,
// and every painted pixel comes out with 0xFF on top.
TEST_P(PaintAt, IgnoresAndSetsTheFramesTopByte) {
    const AtCase& c = GetParam();
    std::mt19937 rng(11);
    const Raster raster(c.w, c.h, stretches(c.w, c.h, rng));
    TestFrame opaque(kAtW, kAtH);
    scatter(opaque, rng);
    TestFrame junk = opaque;
    std::uniform_int_distribution<Px> byte(0, 255);
    for (int y = 0; y < kAtH; ++y)
        for (int x = 0; x < kAtW; ++x)
            junk.at(x, y) = (junk.at(x, y) & 0xFFFFFFu) | byte(rng) << 24;
    const TestFrame junk_before = junk;
    paint_at(opaque.frame(), c.clip, raster, c.x, c.y, c.tint);
    paint_at(junk.frame(), c.clip, raster, c.x, c.y, c.tint);
    Findings wrong(c.name);
    for (int y = 0; y < kAtH; ++y)
        for (int x = 0; x < kAtW; ++x) {
            if (alpha(opaque.at(x, y)) != 255) wrong.add(x, y, "opaque frame lost its top byte");
            if ((junk.at(x, y) & 0xFFFFFFu) != (opaque.at(x, y) & 0xFFFFFFu))
                wrong.add(x, y,
                          "colour depends on the top byte: " + hex(junk.at(x, y)) + " vs " +
                              hex(opaque.at(x, y)));
            if (junk.at(x, y) != junk_before.at(x, y) && alpha(junk.at(x, y)) != 255)
                wrong.add(x, y, "painted without 0xFF on top: " + hex(junk.at(x, y)));
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintAt, ::testing::ValuesIn(kAtCases));

TEST(PaintAtRuns, EveryRunLengthAndStartBlendsTheSame) {
    // See-through runs of every length from 1 to 20 starting at every column offset, so the
    // four-at-a-time blend and its tail meet every split; compared with one pixel at a time.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255), partial(1, 254);
    for (int length = 1; length <= 20; ++length)
        for (int start = 0; start < 4; ++start) {
            const int w = start + length + 1;
            std::vector<Px> p(static_cast<std::size_t>(w), 0);
            for (int x = start; x < start + length; ++x)
                p[static_cast<std::size_t>(x)] =
                    premultiplied(partial(rng), byte(rng), byte(rng), byte(rng));
            const Raster r(w, 1, p);
            for (const Tint& t : {Tint{}, Tint{120, 255, 30, 180}}) {
                TestFrame whole(w + 2, 1), single(w + 2, 1);
                scatter(whole, rng);
                single = whole;
                paint_at(whole.frame(), kWhole, r, 1, 0, t);
                for (int x = 0; x < w + 2; ++x)
                    paint_at(single.frame(), {x, 0, x + 1, 1}, r, 1, 0, t);
                EXPECT_EQ(whole.store, single.store) << "length " << length << " from " << start;
            }
        }
}

// ---- paint_mapped ------------------------------------------------------------------------

constexpr int kMapW = 72, kMapH = 56;
constexpr int kRasterW = 23, kRasterH = 17;

struct MapCase {
    const char* name;
    Mapping m; // smooth set per test
    Tint tint;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

Mapping mapping(float x, float y, float w, float h, float angle = 0, float cx = 0, float cy = 0,
                bool flip_x = false, bool flip_y = false) {
    Mapping m;
    m.x = x, m.y = y, m.w = w, m.h = h;
    m.angle_cw_deg = angle;
    m.centre_x = cx, m.centre_y = cy;
    m.flip_x = flip_x, m.flip_y = flip_y;
    return m;
}

Mapping part(Mapping m, int sx, int sy, int sw, int sh) {
    m.src_x = sx, m.src_y = sy, m.src_w = sw, m.src_h = sh;
    return m;
}

const MapCase kMapCases[] = {
    {"unscaled at a fraction", mapping(10.3f, 7.6f, 23, 17), {}},
    {"stretched 1.7 x 1.3", mapping(5.25f, 3.5f, 23 * 1.7f, 17 * 1.3f), {}},
    {"stretched three times, to the edges", mapping(1, 2, 23 * 3, 17 * 3), {}},
    {"shrunk", mapping(30.1f, 20.9f, 23 * 0.6f, 17 * 0.45f), {}},
    {"mirrored across", mapping(9.5f, 12.25f, 40, 25, 0, 0, 0, true, false), {}},
    {"mirrored both ways", mapping(9.7f, 12.2f, 31, 29, 0, 0, 0, true, true), {}},
    {"turned 17.3 about its middle", mapping(20.4f, 15.8f, 30, 22, 17.3f, 15, 11), {}},
    {"turned 263, mirrored up-down, stretched",
     mapping(18, 14, 35, 20, 263, 17.5f, 10, false, true),
     {}},
    {"turned -40 about a corner", mapping(25.5f, 8.25f, 28, 19, -40, 0, 0), {}},
    {"turned 120, partly off the frame", mapping(-10, 38, 40, 30, 120, 20, 15), {}},
    {"turned 200 and mirrored across", mapping(30, 20, 26, 18, 200, 5, 9, true, false), {}},
    {"quarter turn at a fraction", mapping(30.3f, 10.6f, 23, 17, 90, 11.5f, 8.5f), {}},
    {"a whole turn", mapping(10.4f, 9.9f, 33, 21, 360, 7, 3), {}},
    {"a part, stretched", part(mapping(6.5f, 5.5f, 33, 27), 4, 3, 11, 9), {}},
    {"a part, turned 17.3", part(mapping(20, 12, 30, 20, 17.3f, 15, 10), 4, 3, 11, 9), {}},
    {"a part at the far corner, turned 263",
     part(mapping(22, 18, 25, 21, 263, 12, 10, true, false), 15, 10, 8, 7),
     {}},
    {"one raster pixel, stretched", part(mapping(12.2f, 9.1f, 9, 7), 3, 1, 1, 1), {}},
    {"tinted and turned", mapping(20.4f, 15.8f, 30, 22, 17.3f, 15, 11), {200, 100, 50, 190}},
    {"faded and stretched", mapping(5.25f, 3.5f, 39, 22), {255, 255, 255, 77}},
    {"stretched wide, turned 33", mapping(-20, 10, 120, 30, 33, 60, 15), {}},
};

// Mappings of a raster whose pixels are all painted somewhere, at random places, sizes and
// turns, for the properties that must hold for every mapping.
std::vector<Mapping> random_mappings(int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-30, 90), size(0.4f, 70), angle(-400, 400),
        unit(0, 1);
    std::vector<Mapping> out;
    for (int i = 0; i < count; ++i) {
        Mapping m = mapping(pos(rng), pos(rng), size(rng), size(rng));
        const int which = i % 4;
        m.angle_cw_deg = which == 0 ? 0 : which == 1 ? 90.0f * (i % 7) : angle(rng);
        m.centre_x = unit(rng) * m.w, m.centre_y = unit(rng) * m.h;
        m.flip_x = unit(rng) < 0.5f, m.flip_y = unit(rng) < 0.5f;
        m.smooth = i % 3 != 0;
        if (i % 5 == 0) m = part(m, i % 11, i % 7, 1 + i % 9, 1 + i % 6);
        out.push_back(m);
    }
    return out;
}

struct Mapped {
    bool inside; // the pixel's centre inside the turned box
    bool sure;   // not within a hair of the box's edges, nor (nearest) of a pixel's edges
    double u, v; // the place in the raster's part, in its pixels
};

// A frame point back to the raster part: undo the turn about the pivot, the mirroring inside
// the box, the stretch. Written out plainly; the quarter-turn tests below pin its directions.
// The painter steps along a row in fixed point, so a place is known to it only within a small
// part of a source pixel: a thousandth of one, or of a frame pixel, counts as a hair.
Mapped map_back(const Mapping& m, int sw, int sh, double X, double Y, bool nearest) {
    const double r = static_cast<double>(m.angle_cw_deg) * M_PI / 180;
    const double c = std::cos(r), s = std::sin(r);
    const double px = m.x + m.centre_x, py = m.y + m.centre_y;
    const double dx = X - px, dy = Y - py;
    double lx = c * dx + s * dy + m.centre_x, ly = -s * dx + c * dy + m.centre_y;
    const double w = m.w, h = m.h;
    constexpr double hair = 1e-3;
    Mapped out;
    out.inside = lx >= 0 && lx < w && ly >= 0 && ly < h;
    if (m.flip_x) lx = w - lx;
    if (m.flip_y) ly = h - ly;
    out.u = lx * sw / w, out.v = ly * sh / h;
    out.sure =
        std::min({std::fabs(lx), std::fabs(lx - w), std::fabs(ly), std::fabs(ly - h)}) > hair &&
        std::min({std::fabs(out.u), std::fabs(out.u - sw), std::fabs(out.v),
                  std::fabs(out.v - sh)}) > hair;
    if (nearest) {
        const double fu = out.u - std::floor(out.u), fv = out.v - std::floor(out.v);
        if (fu < hair || fu > 1 - hair || fv < hair || fv > 1 - hair) out.sure = false;
    }
    return out;
}

struct Part {
    int x, y, w, h;
};

Part part_of(const Raster& r, const Mapping& m) {
    if (m.src_w <= 0 || m.src_h <= 0) return {0, 0, r.width(), r.height()};
    return {m.src_x, m.src_y, m.src_w, m.src_h};
}

// The raster's part sampled at (u, v): the nearest pixel, or the four around it weighed by
// distance with the part's edge pixels repeated outwards (nothing from outside the part).
Colour sample(const Raster& r, const Part& p, double u, double v, bool smooth) {
    auto pixel = [&](int i, int j) {
        return of(r.at(p.x + std::clamp(i, 0, p.w - 1), p.y + std::clamp(j, 0, p.h - 1)));
    };
    if (!smooth) return pixel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    const double gu = u - 0.5, gv = v - 0.5;
    const int i = static_cast<int>(std::floor(gu)), j = static_cast<int>(std::floor(gv));
    const double fu = gu - i, fv = gv - j;
    const Colour a = pixel(i, j), b = pixel(i + 1, j), c = pixel(i, j + 1), d = pixel(i + 1, j + 1);
    Colour out{};
    for (std::size_t k = 0; k < 4; ++k)
        out[k] = (a[k] * (1 - fu) + b[k] * fu) * (1 - fv) + (c[k] * (1 - fu) + d[k] * fu) * fv;
    return out;
}

// A raster of gentle slopes with see-through and clear patches: nearby pixels differ by a
// little, so the reference's exact weights and the painter's 1/256 steps agree closely.
Raster gentle_raster(int w, int h) {
    std::vector<Px> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = 255;
            if ((x / 4 + y / 3) % 5 == 2) a = 0;
            if ((x / 3 + y / 4) % 4 == 1) a = 140 + 5 * x;
            const int a_clamped = std::min(a, 255);
            p.push_back(premultiplied(a_clamped, 40 + 9 * x, 200 - 7 * y, 120 + 4 * (x - y)));
        }
    return Raster(w, h, std::move(p));
}

class PaintMapped : public ::testing::TestWithParam<MapCase> {};

// Against the reference: pixels whose centres are outside the turned box stay as they were;
// those inside show the raster sampled there, within a level of the rounded reference. A
// bilinear sample is mixed in 1/256 steps and truncated twice, so it may land two levels off.
TEST_P(PaintMapped, PaintsTheReferencesPixels) {
    const MapCase& c = GetParam();
    const Raster raster = gentle_raster(kRasterW, kRasterH);
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "nearest");
        Mapping m = c.m;
        m.smooth = smooth;
        std::mt19937 rng(2);
        TestFrame f(kMapW, kMapH);
        scatter(f, rng);
        const TestFrame before = f;
        paint_mapped(f.frame(), f.frame().bounds(), raster, m, c.tint);
        const Part p = part_of(raster, m);
        const int tolerance = smooth ? 2 : 1;
        Findings wrong(std::string(c.name) + (smooth ? ", smooth" : ", nearest"));
        int painted = 0;
        for (int y = 0; y < kMapH; ++y)
            for (int x = 0; x < kMapW; ++x) {
                const Mapped at = map_back(m, p.w, p.h, x + 0.5, y + 0.5, !smooth);
                const Px was = before.at(x, y), now = f.at(x, y);
                if (!at.sure) continue;
                if (!at.inside) {
                    if (now != was) wrong.add(x, y, "outside the box, yet painted " + hex(now));
                    continue;
                }
                const Colour s = sample(raster, p, at.u, at.v, smooth);
                const int e = error(now, over(s, was, c.tint));
                painted += now != was;
                if (e > tolerance)
                    wrong.add(x, y,
                              "raster (" + std::to_string(at.u) + ", " + std::to_string(at.v) +
                                  ") over " + hex(was) + " gave " + hex(now) + ", off by " +
                                  std::to_string(e));
                if (alpha(now) != 255) wrong.add(x, y, "top byte not 0xFF");
            }
        EXPECT_GT(painted, 0);
        EXPECT_TRUE(f.padding_intact());
    }
}

// Boxes that tile a region, each painted on its own, in any order: every pixel the same as
// when the region is painted at once, bit for bit. The window repaints changed boxes this way.
TEST_P(PaintMapped, PaintedInPiecesEqualsPaintedWhole) {
    const MapCase& c = GetParam();
    std::mt19937 rng(9);
    const Raster raster = random_raster(kRasterW, kRasterH, rng);
    TestFrame start(kMapW, kMapH);
    scatter(start, rng);

    // Tilings of a region reaching past the frame on every side: an uneven grid, columns and
    // rows one to three pixels wide, and single pixels.
    const PixelBox region{-9, -7, kMapW + 8, kMapH + 5};
    auto cuts = [&](int from, int to, int fewest, int most) {
        std::vector<int> at{from};
        std::uniform_int_distribution<int> step(fewest, most);
        while (at.back() < to)
            at.push_back(std::min(to, at.back() + step(rng)));
        return at;
    };
    struct Tiling {
        std::string name;
        std::vector<int> xs, ys;
    };
    const std::vector<Tiling> tilings = {
        {"uneven grid", cuts(region.x0, region.x1, 5, 23), cuts(region.y0, region.y1, 4, 19)},
        {"narrow columns", cuts(region.x0, region.x1, 1, 3), {region.y0, region.y1}},
        {"short rows", {region.x0, region.x1}, cuts(region.y0, region.y1, 1, 3)},
        {"single pixels", cuts(region.x0, region.x1, 1, 1), cuts(region.y0, region.y1, 1, 1)},
    };
    for (const bool smooth : {false, true}) {
        Mapping m = c.m;
        m.smooth = smooth;
        TestFrame whole = start;
        paint_mapped(whole.frame(), region, raster, m, c.tint);
        ASSERT_NE(whole.store, start.store) << "the case paints nothing";
        for (const Tiling& t : tilings) {
            // Bottom-right first, so no order of painting is favoured.
            TestFrame pieces = start;
            for (std::size_t j = t.ys.size() - 1; j-- > 0;)
                for (std::size_t i = t.xs.size() - 1; i-- > 0;)
                    paint_mapped(pieces.frame(), {t.xs[i], t.ys[j], t.xs[i + 1], t.ys[j + 1]},
                                 raster, m, c.tint);
            Findings wrong(std::string(c.name) + (smooth ? ", smooth, " : ", nearest, ") + t.name);
            for (int y = 0; y < kMapH; ++y)
                for (int x = 0; x < kMapW; ++x)
                    if (pieces.at(x, y) != whole.at(x, y))
                        wrong.add(x, y,
                                  hex(pieces.at(x, y)) + " in pieces, " + hex(whole.at(x, y)) +
                                      " whole");
            EXPECT_TRUE(pieces.padding_intact());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintMapped, ::testing::ValuesIn(kMapCases));

TEST(PaintMappedPieces, RandomMappingsPaintTheSameInPieces) {
    std::mt19937 rng(21);
    const Raster raster = random_raster(kRasterW, kRasterH, rng);
    TestFrame start(kMapW, kMapH);
    scatter(start, rng);
    std::uniform_int_distribution<int> cut_x(1, kMapW - 1), cut_y(1, kMapH - 1);
    int i = 0;
    for (const Mapping& m : random_mappings(120, rng)) {
        SCOPED_TRACE("mapping " + std::to_string(i++));
        TestFrame whole = start, pieces = start;
        paint_mapped(whole.frame(), whole.frame().bounds(), raster, m, Tint{});
        // Four boxes around a random point.
        const int cx = cut_x(rng), cy = cut_y(rng);
        for (const PixelBox& b : {PixelBox{cx, cy, kMapW, kMapH}, PixelBox{0, cy, cx, kMapH},
                                  PixelBox{cx, 0, kMapW, cy}, PixelBox{0, 0, cx, cy}})
            paint_mapped(pieces.frame(), b, raster, m, Tint{});
        EXPECT_EQ(pieces.store, whole.store);
    }
}

// A raster turned by quarter turns or mirrored, at its own size on whole pixels, moves each
// pixel to exactly one frame pixel, unchanged; worked out here by turning pixel indices.
TEST(PaintMappedExact, QuarterTurnsAndMirrorsMovePixelsWhole) {
    constexpr int w = 5, h = 3;
    std::vector<Px> p;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            p.push_back(i == 3 && j == 1 ? 0u : argb(255, 10 + 40 * i, 20 + 70 * j, 7 * i + j));
    const Raster raster(w, h, p);
    struct Case {
        int quarters; // clockwise
        float angle;
        bool flip_x, flip_y;
        float cx, cy;
    };
    const Case cases[] = {
        {0, 0, false, false, 0, 0},        {0, 0, true, false, 0, 0},
        {0, 0, false, true, 0, 0},         {0, 0, true, true, 2, 1},
        {1, 90, false, false, 0, 0},       {1, 90, false, false, 2, 1},
        {1, 90, true, false, 2.5f, 1.5f},  {2, 180, false, false, 0, 0},
        {2, 180, false, true, 2.5f, 1.5f}, {2, -180, true, true, 5, 3},
        {3, 270, false, false, 0, 0},      {3, -90, false, false, 1, 2},
        {3, 270, true, false, 4, 0},       {1, 450, false, true, 3, 3},
        {3, -450, true, true, 0, 1},
    };
    for (const Case& c : cases)
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE("angle " + std::to_string(c.angle) + (c.flip_x ? " flip x" : "") +
                         (c.flip_y ? " flip y" : "") + " about (" + std::to_string(c.cx) + ", " +
                         std::to_string(c.cy) + ")" + (smooth ? " smooth" : " nearest"));
            constexpr int X = 12, Y = 9;
            Mapping m = mapping(X, Y, w, h, c.angle, c.cx, c.cy, c.flip_x, c.flip_y);
            m.smooth = smooth;
            TestFrame want(30, 24), got(30, 24);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    // The pixel's centre, mirrored in the box, from the pivot.
                    const double lx = (c.flip_x ? w - 1 - i : i) + 0.5 - c.cx;
                    const double ly = (c.flip_y ? h - 1 - j : j) + 0.5 - c.cy;
                    double dx = lx, dy = ly;
                    for (int q = 0; q < c.quarters; ++q) { // clockwise on screen, y down
                        const double t = dx;
                        dx = -dy, dy = t;
                    }
                    const double fx = X + c.cx + dx, fy = Y + c.cy + dy;
                    ASSERT_EQ(fx - std::floor(fx), 0.5);
                    ASSERT_EQ(fy - std::floor(fy), 0.5);
                    const Px s = raster.at(i, j);
                    if (alpha(s) == 255) want.at(static_cast<int>(fx), static_cast<int>(fy)) = s;
                }
            paint_mapped(got.frame(), got.frame().bounds(), raster, m, Tint{});
            EXPECT_EQ(got.store, want.store);
        }
}

// Each source pixel becomes a two by two block (or the factor's block), mirrored with the box;
// the same as painting that blown-up raster unscaled, which the window does for the same
// sprite at other times, so the two must agree to the bit.
TEST(PaintMappedExact, StretchingByWholeFactorsRepeatsPixels) {
    std::mt19937 rng(4);
    const Raster raster = random_raster(9, 7, rng);
    struct Case {
        int kx, ky;
        bool flip_x, flip_y;
        Part part; // w 0: the whole raster
        Tint tint;
    };
    const Case cases[] = {
        {2, 2, false, false, {0, 0, 0, 0}, {}},
        {2, 2, true, false, {0, 0, 0, 0}, {}},
        {2, 2, false, true, {0, 0, 0, 0}, {}},
        {2, 2, true, true, {0, 0, 0, 0}, {}},
        {2, 2, false, false, {2, 1, 5, 4}, {}},
        {2, 2, true, false, {3, 2, 6, 5}, {}},
        {2, 2, false, false, {0, 0, 0, 0}, {90, 200, 255, 140}},
        {3, 2, false, false, {0, 0, 0, 0}, {}},
        {1, 3, true, false, {1, 1, 7, 5}, {}},
    };
    for (const Case& c : cases) {
        const Part p = c.part.w ? c.part : Part{0, 0, raster.width(), raster.height()};
        SCOPED_TRACE(std::to_string(c.kx) + "x" + std::to_string(c.ky) +
                     (c.flip_x ? " flip x" : "") + (c.flip_y ? " flip y" : "") + " part " +
                     std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.w) +
                     "x" + std::to_string(p.h));
        const int bw = p.w * c.kx, bh = p.h * c.ky;
        std::vector<Px> big;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int i = (c.flip_x ? bw - 1 - x : x) / c.kx;
                const int j = (c.flip_y ? bh - 1 - y : y) / c.ky;
                big.push_back(raster.at(p.x + i, p.y + j));
            }
        TestFrame want(40, 30);
        scatter(want, rng);
        TestFrame got = want;
        paint_at(want.frame(), want.frame().bounds(), Raster(bw, bh, big), 7, 5, c.tint);
        Mapping m = mapping(7, 5, static_cast<float>(bw), static_cast<float>(bh), 0, 0, 0, c.flip_x,
                            c.flip_y);
        if (c.part.w) m = part(m, p.x, p.y, p.w, p.h);
        m.smooth = false;
        paint_mapped(got.frame(), got.frame().bounds(), raster, m, c.tint);
        EXPECT_EQ(got.store, want.store);
    }
}

// A smooth sample at a part's edge repeats the part's own edge pixels: nothing of the raster
// around the part, nor past the raster's own edges, bleeds in. The part is green and what
// surrounds it red, so any bleeding shows as red in the frame. (Past the raster's own edges
// the reference test's three-times stretch tells.)
TEST(PaintMappedExact, SmoothSamplesStayInsideThePart) {
    constexpr int w = 12, h = 10;
    std::vector<Px> p(static_cast<std::size_t>(w * h), 0xFFFF0000u);
    const Part inner{2, 3, 7, 5};
    for (int y = inner.y; y < inner.y + inner.h; ++y)
        for (int x = inner.x; x < inner.x + inner.w; ++x)
            p[static_cast<std::size_t>(y * w + x)] = argb(255, 0, 100 + 20 * (x - inner.x), 0);
    const Raster red_round_green(w, h, p);
    const Mapping mappings[] = {
        mapping(3.3f, 2.6f, 31, 23),
        mapping(3.3f, 2.6f, 31, 23, 0, 0, 0, true, true),
        mapping(4.5f, 3.5f, 9, 33),
        mapping(10.2f, 8.7f, 29, 21, 17.3f, 14, 10),
        mapping(12, 9, 27, 19, 263, 13, 9, true, false),
        mapping(12.5f, 4.5f, 7, 5, 90, 0, 0),
    };
    for (const Mapping& base : mappings) {
        Mapping m = part(base, inner.x, inner.y, inner.w, inner.h);
        m.smooth = true;
        SCOPED_TRACE("angle " + std::to_string(m.angle_cw_deg));
        TestFrame f(48, 40, 0xFF000000u);
        paint_mapped(f.frame(), f.frame().bounds(), red_round_green, m, Tint{});
        int painted = 0, red = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                painted += f.at(x, y) != 0xFF000000u;
                red += channel(f.at(x, y), 16) != 0;
            }
        EXPECT_GT(painted, 20);
        EXPECT_EQ(red, 0) << "pixels with red from outside the part";
    }
}

// Whatever the mapping, nothing outside its bounds changes; and within them, only pixels whose
// centres lie inside the turned box (or a hair outside it).
TEST(PaintMappedBounds, NothingOutsideTheMappedBoundsIsTouched) {
    std::mt19937 rng(17);
    std::vector<Px> opaque(static_cast<std::size_t>(kRasterW * kRasterH), 0xFF00C000u);
    const Raster raster(kRasterW, kRasterH, opaque);
    std::vector<Mapping> ms = random_mappings(300, rng);
    ms.push_back(mapping(-1e6f, 5, 2e6f, 10, 0.5f, 1e6f, 5));    // huge, barely turned
    ms.push_back(mapping(36, 28, 0.3f, 0.2f, 45, 0.15f, 0.1f));  // smaller than a pixel
    ms.push_back(mapping(-5000, -5000, 40, 40, 30, 5040, 5030)); // turned in from afar
    ms.push_back(mapping(70.9f, 55.9f, 2000, 2000, 180, 0, 0));  // from the far corner
    int i = 0;
    for (const Mapping& m : ms) {
        SCOPED_TRACE("mapping " + std::to_string(i++) + " at " + std::to_string(m.x) + ", " +
                     std::to_string(m.y) + " size " + std::to_string(m.w) + "x" +
                     std::to_string(m.h) + " angle " + std::to_string(m.angle_cw_deg));
        TestFrame f(kMapW, kMapH);
        paint_mapped(f.frame(), f.frame().bounds(), raster, m, Tint{});
        const PixelBox b = mapped_bounds(m);
        const Part p = part_of(raster, m);
        int outside = 0, stray = 0;
        for (int y = 0; y < kMapH; ++y)
            for (int x = 0; x < kMapW; ++x) {
                if (f.at(x, y) == kSentinel) continue;
                if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) ++outside;
                const Mapped at = map_back(m, p.w, p.h, x + 0.5, y + 0.5, false);
                if (!at.inside && at.sure) ++stray;
            }
        EXPECT_EQ(outside, 0) << "pixels changed outside the mapped bounds";
        EXPECT_EQ(stray, 0) << "pixels changed with their centres outside the box";
        EXPECT_TRUE(f.padding_intact());
    }
}

// An opaque raster covers every pixel whose centre is inside the turned box.
TEST(PaintMappedBounds, AnOpaqueRasterCoversTheWholeBox) {
    std::mt19937 rng(23);
    std::vector<Px> opaque(static_cast<std::size_t>(kRasterW * kRasterH), 0xFF00C000u);
    const Raster raster(kRasterW, kRasterH, opaque);
    int i = 0;
    for (const Mapping& m : random_mappings(200, rng)) {
        SCOPED_TRACE("mapping " + std::to_string(i++));
        TestFrame f(kMapW, kMapH);
        paint_mapped(f.frame(), f.frame().bounds(), raster, m, Tint{});
        const Part p = part_of(raster, m);
        int missed = 0;
        for (int y = 0; y < kMapH; ++y)
            for (int x = 0; x < kMapW; ++x) {
                const Mapped at = map_back(m, p.w, p.h, x + 0.5, y + 0.5, false);
                if (at.inside && at.sure && f.at(x, y) != 0xFF00C000u) ++missed;
            }
        EXPECT_EQ(missed, 0);
    }
}

TEST(PaintMappedBounds, DegenerateMappingsPaintNothing) {
    const Raster raster(4, 4, std::vector<Px>(16, 0xFFFFFFFFu));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Mapping m;
        Tint tint;
    };
    const Case cases[] = {
        {"no width", mapping(2, 2, 0, 5), {}},
        {"no height", mapping(2, 2, 5, 0), {}},
        {"negative width", mapping(2, 2, -5, 5), {}},
        {"width not a number", mapping(2, 2, nan, 5), {}},
        {"angle not a number", mapping(2, 2, 5, 5, nan), {}},
        {"place not a number", mapping(nan, 2, 5, 5, 30), {}},
        {"infinitely far", mapping(inf, 2, 5, 5, 30), {}},
        {"tint alpha 0", mapping(2, 2, 5, 5, 30), {255, 255, 255, 0}},
        {"off the frame", mapping(20, 2, 5, 5, 0), {}},
    };
    for (const Case& c : cases) {
        TestFrame f(16, 12);
        for (const bool smooth : {false, true}) {
            Mapping m = c.m;
            m.smooth = smooth;
            paint_mapped(f.frame(), f.frame().bounds(), raster, m, c.tint);
        }
        EXPECT_EQ(f.store, TestFrame(16, 12).store) << c.name;
    }
}

// ---- fill and copy_box -------------------------------------------------------------------

TEST(FillAndCopy, StayInsideTheBoxAndTheFrame) {
    const PixelBox boxes[] = {
        {2, 3, 9, 7}, {-4, -4, 3, 2}, {10, 8, 40, 40}, {5, 5, 5, 9}, {-10, -10, 100, 100}};
    std::mt19937 rng(1);
    for (const PixelBox& box : boxes) {
        TestFrame f(13, 11), from(13, 11);
        scatter(from, rng);
        fill(f.frame(), box, 0x00ABCDEFu);
        const PixelBox in = intersect(box, f.frame().bounds());
        TestFrame copied(13, 11);
        copy_box(copied.frame(), from.frame(), box);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 13; ++x) {
                const bool inside = x >= in.x0 && x < in.x1 && y >= in.y0 && y < in.y1;
                EXPECT_EQ(f.at(x, y), inside ? 0xFFABCDEFu : kSentinel) << x << ", " << y;
                EXPECT_EQ(copied.at(x, y), inside ? from.at(x, y) : kSentinel) << x << ", " << y;
            }
        EXPECT_TRUE(f.padding_intact());
        EXPECT_TRUE(copied.padding_intact());
    }
}

} // namespace
} // namespace lm::sdl
