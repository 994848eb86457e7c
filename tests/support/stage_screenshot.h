#pragma once
// The last frame of a stage played in a (dummy) window of 600 x 400, for tests that look at
// what the stage draws.
#include "platform/sdl/png_file.h"
#include "tests/support/run_game.h"
#include "tests/support/temp_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lm::testing {

struct StageShot {
    GameRun run;
    std::optional<Image> image; // none when the game wrote no screenshot
};

// The game in its window from the start of stage `scene`, fast, with `extra` arguments; its
// last frame is saved under `name` (made this process's own), read back and the file removed.
inline StageShot stage_screenshot(int scene, const std::string& script, const std::string& name,
                                  const std::vector<std::string>& extra = {}) {
    const std::string png = temp_file(name);
    std::vector<std::string> args = {"--scene", std::to_string(scene), "--fast"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& a :
         {std::string("--size"), std::string("600x400"), std::string("--screenshot"), png})
        args.push_back(a);
    StageShot shot{run_game(script, args, false), std::nullopt};
    shot.image = sdl::read_png(png);
    std::remove(png.c_str());
    return shot;
}

// The pixel of a stage screenshot at a world point: the view shows x -5.625..5.625 and
// y -3.75..3.75 across the whole picture.
inline std::uint32_t pixel_at_world(const Image& image, double x, double y) {
    return image.at(static_cast<int>((x + 5.625) / 11.25 * image.width),
                    static_cast<int>((3.75 - y) / 7.5 * image.height));
}

// How many of the world points of a grid over [x0, x1] x [y0, y1] (ends included, `step`
// apart on both axes, or `step_y` apart upwards) pass `test`, and how many there are.
template <typename Test>
std::pair<int, int> count_at_world(const Image& image, double x0, double x1, double y0, double y1,
                                   double step_x, double step_y, Test test) {
    int passed = 0, all = 0;
    for (double y = y0; y <= y1; y += step_y)
        for (double x = x0; x <= x1; x += step_x, ++all)
            passed += test(pixel_at_world(image, x, y)) ? 1 : 0;
    return {passed, all};
}

// What a pixel of a screenshot is: brick, sky, a given colour ...
using PixelKind = std::function<bool(std::uint32_t)>;

// The colour within `tolerance` on each channel.
inline PixelKind colour_near(std::uint32_t rgb, int tolerance = 14) {
    return [rgb, tolerance](std::uint32_t p) {
        return std::abs(static_cast<int>(red_of(p)) - static_cast<int>(rgb >> 16 & 0xff)) <
                   tolerance &&
               std::abs(static_cast<int>(green_of(p)) - static_cast<int>(rgb >> 8 & 0xff)) <
                   tolerance &&
               std::abs(static_cast<int>(blue_of(p)) - static_cast<int>(rgb & 0xff)) < tolerance;
    };
}

// A box of the view in world units and the share of its pixels that must be of a kind: at
// least `at_least`, at most `at_most`.
struct Region {
    std::string what;
    float x0, y0, x1, y1;
    PixelKind kind;
    double at_least = 0, at_most = 1;
};

// The share of the region's pixels that are of its kind (the view shows x -5.625..5.625 and
// y -3.75..3.75 across the whole picture).
inline double share_of(const Image& image, const Region& r) {
    const auto column = [&](float x) {
        return std::clamp(static_cast<int>((x + 5.625f) / 11.25f * image.width), 0, image.width);
    };
    const auto row = [&](float y) {
        return std::clamp(static_cast<int>((3.75f - y) / 7.5f * image.height), 0, image.height);
    };
    long hits = 0, all = 0;
    for (int y = row(r.y1); y < row(r.y0); ++y)
        for (int x = column(r.x0); x < column(r.x1); ++x, ++all)
            hits += r.kind(image.at(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0;
}

inline void expect_regions(const Image& image, const std::vector<Region>& regions) {
    for (const Region& r : regions) {
        const double share = share_of(image, r);
        EXPECT_TRUE(share >= r.at_least && share <= r.at_most)
            << r.what << ": " << share << " of it, want " << r.at_least << " to " << r.at_most;
    }
}

} // namespace lm::testing
