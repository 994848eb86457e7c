// Every stage, finished: the house stands where it always stands, in the colours of what has
// been built so far. Played by the real game in a (dummy) window through the stage's own play
// script, up to the moment before "next" is pressed. One table holds what each stage shows.
#include "tests/support/stage_screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(LM_ASSET_DIR).parent_path();

using Pixel = std::uint32_t;

int r(Pixel p) { return red_of(p); }
int g(Pixel p) { return green_of(p); }
int b(Pixel p) { return blue_of(p); }

const PixelKind kBrick = [](Pixel p) { return r(p) > 170 && g(p) < 135 && b(p) < 115; };
const PixelKind kSoil = [](Pixel p) {
    return r(p) > 160 && r(p) < 235 && g(p) > 110 && g(p) < 180 && b(p) > 50 && b(p) < 120;
};
const PixelKind kDark = [](Pixel p) { return r(p) + g(p) + b(p) < 3 * 100; };
const PixelKind kConcrete = [](Pixel p) {
    return r(p) > 120 && r(p) < 225 && std::abs(r(p) - g(p)) < 14 && b(p) >= r(p) - 4 &&
           b(p) - r(p) < 20;
};
// The slab: any light grey.
const PixelKind kGrey = [](Pixel p) {
    return std::max({r(p), g(p), b(p)}) - std::min({r(p), g(p), b(p)}) < 24 && r(p) > 110;
};
// Sky or grass: what shows where nothing has been built.
const PixelKind kBuilt = [](Pixel p) {
    const bool sky = b(p) > 200 && b(p) > r(p) + 30;
    const bool grass = g(p) > r(p) + 25 && g(p) > b(p) + 25;
    return !sky && !grass;
};
const PixelKind kOpen = [](Pixel p) { return !kBuilt(p); };
const PixelKind kGreen = [](Pixel p) { return g(p) > r(p) + 40 && g(p) > b(p) + 40; };
const PixelKind kString = [](Pixel p) {
    return r(p) > 230 && g(p) > 110 && g(p) < 160 && b(p) < 90;
};
const PixelKind kMixer = [](Pixel p) { return r(p) > 230 && g(p) > 125 && b(p) < 90; };
const PixelKind kRoofRed = [](Pixel p) { return r(p) > 170 && g(p) < 95 && b(p) < 95; };
const PixelKind kCraneYellow = [](Pixel p) { return r(p) > 200 && g(p) > 140 && b(p) < 110; };
const PixelKind kGlass = colour_near(0x9AD9F5, 24);
const PixelKind kDoorWood = colour_near(0xD9A15B, 24);
const PixelKind kCoat = [](Pixel p) {
    return colour_near(0xD7DADF, 24)(p) || colour_near(0xCACED3, 24)(p);
};

// A small square about a point, for what is thin or small in the picture.
Region around(std::string what, float x, float y, PixelKind kind, double at_least,
              float half = 0.07f) {
    return {std::move(what), x - half, y - half, x + half, y + half, std::move(kind), at_least};
}

// What each stage shows of the house at its end. Stages not listed are checked for something
// built over the front wall's place (neither sky nor grass).
struct Expect {
    int stage;
    std::vector<Region> regions;
};
const Region kFrontDefault{"the front wall's place", -3.5f, -2.2f, 3.5f, -0.3f, kBuilt, 0.6};
const std::vector<Expect>& expected() {
    static const std::vector<Expect> table = {
        {1, // no house yet: the loaded truck has driven off and "Next" has come in
         {{"the road where the truck stood", -2.8f, -2.4f, 1.2f, -1.0f, kOpen, 0.85},
          {"\"Next\", left of its arrow", 3.62f, 2.3f, 3.76f, 2.55f, kGreen, 0.7}}},
        {2, // the plot's soil, the string along its four sides
         {{"the plot's soil", -3.0f, -1.5f, 3.0f, -0.3f, kSoil, 0.6},
          {"the string along the front", -3.0f, -1.66f, 3.0f, -1.46f, kString, 0.1},
          {"the string along the back", -3.0f, 0.23f, 3.0f, 0.45f, kString, 0.1},
          around("the string up the right", 3.88f, -0.6f, kString, 0.07, 0.15f),
          around("the string down the left", -3.95f, -0.62f, kString, 0.07, 0.15f)}},
        {3,
         {{"the plot's soil inside the frame", -3.0f, -1.4f, 3.0f, -0.2f, kSoil, 0.6},
          {"the concrete front beam", -3.5f, -1.85f, 3.5f, -1.6f, kConcrete, 0.7},
          {"the concrete back beam", -3.0f, 0.0f, 3.0f, 0.2f, kConcrete, 0.7},
          {"the front left pillar", -4.6f, -1.8f, -4.1f, -1.3f, kConcrete, 0.7},
          {"the back right pillar", 3.6f, 0.05f, 4.0f, 0.5f, kConcrete, 0.7},
          around("the front right pillar", 4.36f, -1.49f, kConcrete, 0.7),
          around("the back left pillar", -3.83f, 0.33f, kConcrete, 0.7)}},
        {4,
         {{"front wall, left of the door", -2.7f, -2.2f, -1.0f, -0.3f, kBrick, 0.5},
          {"front wall, right of the door", 0.8f, -2.2f, 2.6f, -0.3f, kBrick, 0.5},
          {"the back wall over the front", -3.2f, 0.15f, 3.0f, 1.2f, kBrick, 0.5},
          {"the door's opening", -0.5f, -2.0f, 0.2f, -0.6f, kDark, 0.8},
          {"the left window's opening", -3.8f, -1.6f, -3.2f, -0.8f, kDark, 0.8}}},
        {5, // the mixer stands in front of the walls
         {{"front wall, left of the door", -2.7f, -2.2f, -1.0f, -0.3f, kBrick, 0.4},
          {"the back wall", -3.2f, 0.15f, 1.0f, 1.2f, kBrick, 0.4},
          {"the mixer's drum", 1.7f, -0.4f, 2.4f, 0.2f, kMixer, 0.6},
          {"no wall through the drum", 1.7f, -0.4f, 2.4f, 0.2f, kBrick, 0, 0.2}}},
        {6,
         {{"the slab over the walls", -4.3f, 0.4f, 2.0f, 1.2f, kGrey, 0.85},
          {"the walls below the slab", -3.5f, -2.0f, 3.0f, -0.5f, kBrick, 0.5}}},
        {7, {{"the roof on the house", -4.0f, 0.2f, 4.0f, 1.4f, kRoofRed, 0.75}}},
        {8, // the roof on the upper floor; the crane has driven off, jib and all
         {{"the roof on the upper floor", -4.5f, 2.2f, 3.0f, 2.6f, kRoofRed, 0.75},
          {"no crane in the top right corner", 5.0f, 3.1f, 5.6f, 3.74f, kCraneYellow, 0, 0}}},
        {9, // coated walls, glass in the windows, a wooden door
         {around("the front left window's glass", -3.3f, -1.41f, kGlass, 0.8),
          around("the front right window's glass", 3.6f, -1.41f, kGlass, 0.8),
          around("the upper left window's glass", -2.93f, 0.91f, kGlass, 0.8),
          around("the upper right window's glass", 3.13f, 0.89f, kGlass, 0.8),
          around("the door's wood", -0.03f, -1.9f, kDoorWood, 0.8),
          {"the coat left of the door", -2.8f, -2.2f, -0.95f, -0.3f, kCoat, 0.6},
          {"the coat right of the door", 0.7f, -2.2f, 2.6f, -0.3f, kCoat, 0.6},
          {"no brick left of the door", -2.8f, -2.2f, -0.95f, -0.3f, kBrick, 0, 0},
          {"no brick right of the door", 0.7f, -2.2f, 2.6f, -0.3f, kBrick, 0, 0}}},
        // Stage 10 ends with its house made smaller (0.38, its middle at x 0.15, on the ground),
        // under the end buttons, so that it is seen whole beside them: the region above, there.
        {10,
         {{"the decorated house (its glass reads as sky)", -1.18f, -2.54f, 1.48f, -1.515f, kBuilt,
           0.6}}},
    };
    return table;
}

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

class HouseInPlace : public ::testing::TestWithParam<int> {};

TEST_P(HouseInPlace, TheFinishedStageShowsTheHouseWhereItStands) {
    const int stage = GetParam();
    ASSERT_TRUE(fs::exists(play_script(stage))) << "stage " << stage << " has no play script";
    std::vector<Region> regions{kFrontDefault};
    for (const Expect& e : expected())
        if (e.stage == stage) regions = e.regions;
    const StageShot shot =
        stage_screenshot(stage, up_to_next(read_text(play_script(stage).string())),
                         "house-in-place-" + std::to_string(stage) + ".png");
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    ASSERT_TRUE(shot.image) << "no screenshot";
    ASSERT_EQ(shot.image->width, 600);
    expect_regions(*shot.image, regions);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, HouseInPlace, ::testing::Range(1, 11),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

} // namespace
} // namespace lm::testing
