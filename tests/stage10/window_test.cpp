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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of House;
// failures then show the script's name.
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
    const HouseShown h = house_shown();
    const auto on_house = [&](std::string what, float x0, float y0, float x1, float y1,
                              const char* colour, double at_least) {
        const auto rgb = static_cast<std::uint32_t>(std::strtol(colour + 1, nullptr, 16));
        return Region{std::move(what),
                      h.x + h.scale * x0,
                      h.y + h.scale * y0,
                      h.x + h.scale * x1,
                      h.y + h.scale * y1,
                      colour_near(rgb),
                      at_least};
    };
    expect_regions(*image, {on_house("ground floor", -2.6f, -0.9f, -1.4f, -0.3f, house.walls, 0.6),
                            on_house("upper floor", -2.4f, 0.75f, -1.6f, 1.45f, house.walls, 0.5),
                            on_house("roof", -1.3f, 2.2f, 1.3f, 2.6f, house.roof, 0.4),
                            on_house("door", -0.5f, -2.0f, 0.25f, -1.6f, house.door, 0.5)});
}

// Test names allow no dot, so "house1.txt" is cut to "house1"; the stems must stay distinct.
INSTANTIATE_TEST_SUITE_P(Houses, Stage10Window, ::testing::ValuesIn(kHouses), [](const auto& info) {
    std::string n = info.param.script;
    return n.substr(0, n.find('.'));
});

} // namespace
} // namespace lm::testing
