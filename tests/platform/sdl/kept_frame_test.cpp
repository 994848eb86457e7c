// A window that keeps its frame and paints only what changed must show exactly what a window
// painting every frame whole shows. Every scene with a play script is played through once,
// both windows draw each frame, and their pixels are compared all along the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "engine/render/build_render_list.h"
#include "frontend/ad_overlay.h"
#include "platform/sdl/window.h"

namespace lm::sdl {
namespace {

namespace fs = std::filesystem;

struct Played {
    int scene;
    std::string script;
};

void PrintTo(const Played& p, std::ostream* os) { *os << "scene " << p.scene << " " << p.script; }

// The title's way into stage 1, and each stage's own play script (a lost one fails below).
std::vector<Played> scripted_scenes() {
    const fs::path tests = LM_TESTS_DIR;
    std::vector<Played> out{{0, (tests / "chain" / "data" / "title_to_stage1.txt").string()}};
    for (int n = 1; n <= 10; ++n)
        out.push_back({n, (tests / ("stage" + std::to_string(n)) / "data" / "play.txt").string()});
    return out;
}

std::string name_of(const ::testing::TestParamInfo<Played>& info) {
    return info.param.scene == 0 ? "Title" : "Stage" + std::to_string(info.param.scene);
}

// The first pixel where two frames differ, as text; "" when they are the same.
std::string first_difference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "the frames differ in size";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d,%d) is #%06X kept, #%06X painted whole", x, y,
                              a.at(x, y) & 0xFFFFFF, b.at(x, y) & 0xFFFFFF);
                return buf;
            }
    return "";
}

class KeptFrame : public ::testing::TestWithParam<Played> {};

TEST_P(KeptFrame, EqualsTheFramePaintedWholeAllThroughThePlay) {
    const Played& played = GetParam();
    ASSERT_TRUE(fs::exists(played.script)) << played.script;
    app::Options options;
    options.scene = played.scene;
    options.script_file = played.script;
    // Letterboxed, so the bars are kept too, and as small as still shows a kept frame's
    // faults: an old place, a gone item, a new order or a changed tint or turn not painted
    // again, a footprint a pixel short, a backdrop kept over a changed item or left unpainted
    // (each planted once and caught at this size; at 1000 x 720 this took 28 times as long).
    options.width = 160;
    options.height = 115;
    app::Session session(options, LM_ASSET_DIR);
    ASSERT_EQ(session.open(), 0);

    Window kept, whole;
    std::string error;
    ASSERT_TRUE(kept.open({options.width, options.height, "kept", LM_ASSET_DIR}, error)) << error;
    WindowOptions whole_options{options.width, options.height, "whole", LM_ASSET_DIR};
    whole_options.keep_frame = false;
    ASSERT_TRUE(whole.open(whole_options, error)) << error;

    Engine& engine = session.engine();
    engine.platform().open_url = [](const std::string&) {}; // no browser from a test
    engine.load_scene(session.first_scene());
    headless::RunOptions run = session.run_options();
    RenderList list;
    int compared = 0;
    std::string difference;
    run.after_frame = [&](Engine& e) {
        build_render_list(e, list);
        game::add_ad_overlay(session.ads().offline().overlay(), list);
        kept.draw(list);
        whole.draw(list);
        // Every third frame, and every frame of the first second, when most art appears.
        if (difference.empty() && (e.frame_count() < 60 || e.frame_count() % 3 == 0)) {
            const Image a = kept.capture(error), b = whole.capture(error);
            difference = first_difference(a, b);
            if (!difference.empty())
                difference = "frame " + std::to_string(e.frame_count()) + ": " + difference;
            ++compared;
        }
        kept.present();
        whole.present();
    };
    const headless::RunResult result = headless::run(engine, run, session.trace());
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_GT(compared, 100);
    EXPECT_EQ(difference, "");
}

INSTANTIATE_TEST_SUITE_P(EveryScriptedScene, KeptFrame, ::testing::ValuesIn(scripted_scenes()),
                         name_of);

} // namespace
} // namespace lm::sdl
