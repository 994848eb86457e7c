// Stage 10 in a (dummy) window: the finished stage draws the house as the player decorated it.
#include "platform/sdl/png_file.h"
#include "tests/support/stage_screenshot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace lm::testing {
namespace {

struct Rgb {
    int r, g, b;
};
Rgb hex(const char* s) {
    const long v = std::strtol(s + 1, nullptr, 16);
    return {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

// A region of the view in world units, and the colour most of it must show.
struct Patch {
    const char* what;
    float x0, y0, x1, y1;
    const char* colour;
    double at_least; // share of its pixels
};

struct House {
    const char* script;
    const char* walls;
    const char* roof;
    const char* door;
};

// The fills of the styles the house scripts choose: the walls' coat, the roof, the door.
const House kHouses[] = {
    {"house1.txt", "#8FD98A", "#F27BB0", "#F5C342"},
    {"house2.txt", "#F59BC0", "#5B7FD9", "#4F7FE0"},
    {"house3.txt", "#7EC4F2", "#F0C75A", "#C98B4E"},
};

void PrintTo(const House& h, std::ostream* os) { *os << h.script; }

// Where the stage shows the house at its end: the scene's place and scale for it.
struct HouseShown {
    float x, y, scale;
};
HouseShown house_shown() {
    std::ifstream in(LM_ASSET_DIR "/scenes/stage10.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "Scene10") {
            const auto& f = o["components"][0]["fields"]["house_shown"];
            return {f["position"][0], f["position"][1], f["scale"]};
        }
    ADD_FAILURE() << "no Scene10";
    return {0, 0, 1};
}

class Stage10Window : public ::testing::TestWithParam<House> {};

TEST_P(Stage10Window, TheFinishedStageDrawsTheDecoratedHouse) {
    const House& house = GetParam();
    const StageShot shot =
        stage_screenshot(10, read_text(std::string(LM_TEST_DATA_DIR "/") + house.script),
                         "stage10-" + std::string(house.script) + ".png");
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    const auto& image = shot.image;
    ASSERT_TRUE(image) << "no screenshot";
    ASSERT_EQ(image->width, 600);

    // Places on the full-size house, where the stage shows it at the end.
    const Patch patches[] = {
        {"ground floor", -2.6f, -0.9f, -1.4f, -0.3f, house.walls, 0.6},
        {"upper floor", -2.4f, 0.75f, -1.6f, 1.45f, house.walls, 0.5},
        {"roof", -1.3f, 2.2f, 1.3f, 2.6f, house.roof, 0.4},
        {"door", -0.5f, -2.0f, 0.25f, -1.6f, house.door, 0.5},
    };
    const HouseShown h = house_shown();
    const auto px = [&](float x) {
        return static_cast<int>((h.x + h.scale * x + 5.625f) / 11.25f * image->width);
    };
    const auto py = [&](float y) {
        return static_cast<int>((3.75f - (h.y + h.scale * y)) / 7.5f * image->height);
    };
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.what);
        const Rgb want = hex(p.colour);
        long match = 0, all = 0;
        for (int y = py(p.y1); y < py(p.y0); ++y)
            for (int x = px(p.x0); x < px(p.x1); ++x) {
                const auto c = image->at(x, y);
                ++all;
                match += std::abs(static_cast<int>(sdl::red_of(c)) - want.r) < 14 &&
                         std::abs(static_cast<int>(sdl::green_of(c)) - want.g) < 14 &&
                         std::abs(static_cast<int>(sdl::blue_of(c)) - want.b) < 14;
            }
        ASSERT_GT(all, 100);
        EXPECT_GE(static_cast<double>(match) / all, p.at_least) << p.colour;
    }
}

INSTANTIATE_TEST_SUITE_P(Houses, Stage10Window, ::testing::ValuesIn(kHouses), [](const auto& info) {
    std::string n = info.param.script;
    return n.substr(0, n.find('.'));
});

} // namespace
} // namespace lm::testing
