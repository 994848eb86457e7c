// Every stage, finished: the house stands where it always stands, in the colours of what has
// been built so far. Played by the real game in a (dummy) window through the stage's own play
// script, up to the moment before "next" is pressed.
#include "platform/sdl/png_file.h"
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(LM_ASSET_DIR).parent_path();
constexpr int kW = 600, kH = 400;

using Pixel = std::uint32_t;
using Kind = std::function<bool(Pixel)>;

int r(Pixel p) { return sdl::red_of(p); }
int g(Pixel p) { return sdl::green_of(p); }
int b(Pixel p) { return sdl::blue_of(p); }

const Kind kBrick = [](Pixel p) { return r(p) > 170 && g(p) < 135 && b(p) < 115; };
const Kind kSoil = [](Pixel p) {
    return r(p) > 160 && r(p) < 235 && g(p) > 110 && g(p) < 180 && b(p) > 50 && b(p) < 120;
};
const Kind kDark = [](Pixel p) { return r(p) + g(p) + b(p) < 3 * 100; };
const Kind kConcrete = [](Pixel p) {
    return r(p) > 120 && r(p) < 225 && std::abs(r(p) - g(p)) < 14 && b(p) >= r(p) - 4 &&
           b(p) - r(p) < 20;
};
// Sky or grass: what shows where nothing has been built.
const Kind kBuilt = [](Pixel p) {
    const bool sky = b(p) > 200 && b(p) > r(p) + 30;
    const bool grass = g(p) > r(p) + 25 && g(p) > b(p) + 25;
    return !sky && !grass;
};

const Kind kOpen = [](Pixel p) { return !kBuilt(p); };
const Kind kGreen = [](Pixel p) { return g(p) > r(p) + 40 && g(p) > b(p) + 40; };

struct Region {
    const char* what;
    float x0, y0, x1, y1; // world units
    const Kind* kind;
    double at_least; // fraction of the region's pixels
};

// What each stage shows of the house at its end. Stages not listed are checked for something
// built over the front wall's place (neither sky nor grass).
struct Expect {
    int stage;
    std::vector<Region> regions;
};
const Region kFrontDefault{"the front wall's place", -3.5f, -2.2f, 3.5f, -0.3f, &kBuilt, 0.6};
const std::vector<Expect> kExpect = {
    {1, // no house yet: the loaded truck has driven off and "Next" has come in
     {{"the road where the truck stood", -2.8f, -2.4f, 1.2f, -1.0f, &kOpen, 0.85},
      {"\"Next\", left of its arrow", 3.62f, 2.3f, 3.76f, 2.55f, &kGreen, 0.7}}},
    {2, {{"the plot's soil", -3.0f, -1.5f, 3.0f, -0.3f, &kSoil, 0.6}}},
    {3,
     {{"the plot's soil inside the frame", -3.0f, -1.4f, 3.0f, -0.2f, &kSoil, 0.6},
      {"the concrete front beam", -3.5f, -1.85f, 3.5f, -1.6f, &kConcrete, 0.7},
      {"the concrete back beam", -3.0f, 0.0f, 3.0f, 0.2f, &kConcrete, 0.7},
      {"the front left pillar", -4.6f, -1.8f, -4.1f, -1.3f, &kConcrete, 0.7},
      {"the back right pillar", 3.6f, 0.05f, 4.0f, 0.5f, &kConcrete, 0.7}}},
    {4,
     {{"front wall, left of the door", -2.7f, -2.2f, -1.0f, -0.3f, &kBrick, 0.5},
      {"front wall, right of the door", 0.8f, -2.2f, 2.6f, -0.3f, &kBrick, 0.5},
      {"the back wall over the front", -3.2f, 0.15f, 3.0f, 1.2f, &kBrick, 0.5},
      {"the door's opening", -0.5f, -2.0f, 0.2f, -0.6f, &kDark, 0.8},
      {"the left window's opening", -3.8f, -1.6f, -3.2f, -0.8f, &kDark, 0.8}}},
    {5,
     {{"front wall, left of the door", -2.7f, -2.2f, -1.0f, -0.3f, &kBrick, 0.4},
      {"the back wall", -3.2f, 0.15f, 1.0f, 1.2f, &kBrick, 0.4}}},
    // Stage 10 ends with its house made smaller (0.38, its middle at x 0.15, on the ground),
    // under the end buttons, so that it is seen whole beside them: the region above, there.
    {10,
     {{"the decorated house (its glass reads as sky)", -1.18f, -2.54f, 1.48f, -1.515f, &kBuilt,
       0.6}}},
};

fs::path play_script(int stage) {
    return kSource / ("tests/stage" + std::to_string(stage) + "/data/play.txt");
}

// The script up to its closing press of "next" (the last press, when little follows it).
std::string up_to_next(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    long last_press = -1;
    for (long i = 0; i < static_cast<long>(lines.size()); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("tap", 0) == 0 || l.rfind("press", 0) == 0) last_press = i;
    }
    double after = 0;
    for (long i = last_press + 1; last_press >= 0 && i < static_cast<long>(lines.size()); ++i)
        if (lines[i].rfind("wait ", 0) == 0) after += std::stod(lines[i].substr(5));
    if (last_press >= 0 && after <= 1.0) lines.resize(static_cast<std::size_t>(last_press));
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

double fraction(const sdl::Image& img, const Region& reg) {
    const float ppu = kH / 7.5f;
    const int x0 = static_cast<int>((reg.x0 + 5.625f) * ppu),
              x1 = static_cast<int>((reg.x1 + 5.625f) * ppu);
    const int y0 = static_cast<int>((3.75f - reg.y1) * ppu),
              y1 = static_cast<int>((3.75f - reg.y0) * ppu);
    long hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++all;
            hits += (*reg.kind)(img.at(x, y));
        }
    return all ? static_cast<double>(hits) / all : 0;
}

class HouseInPlace : public ::testing::TestWithParam<int> {};

TEST_P(HouseInPlace, TheFinishedStageShowsTheHouseWhereItStands) {
    const int stage = GetParam();
    ASSERT_TRUE(fs::exists(play_script(stage))) << "stage " << stage << " has no play script";
    std::vector<Region> regions{kFrontDefault};
    for (const Expect& e : kExpect)
        if (e.stage == stage) regions = e.regions;
    ASSERT_FALSE(regions.empty());

    const std::string png =
        ::testing::TempDir() + "house-in-place-" + std::to_string(stage) + ".png";
    const GameRun run =
        run_game(up_to_next(read_text(play_script(stage).string())),
                 {"--scene", std::to_string(stage), "--fast", "--size",
                  std::to_string(kW) + "x" + std::to_string(kH), "--screenshot", png},
                 false);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto image = sdl::read_png(png);
    ASSERT_TRUE(image) << "no screenshot";
    ASSERT_EQ(image->width, kW);
    for (const Region& reg : regions)
        EXPECT_GE(fraction(*image, reg), reg.at_least) << reg.what << " (stage " << stage << ")";
    std::remove(png.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryStage, HouseInPlace, ::testing::Range(1, 11),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

} // namespace
} // namespace lm::testing
