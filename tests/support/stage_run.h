#pragma once
// A stage's play script (its test folder's data/play.txt), the parts of it a test replays, and
// runs of the real game that start at a stage.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lm::testing {

// The play script of the test's own folder: from the stage's first frame to its "next" press.
inline std::string play_script() { return read_text(LM_TEST_DATA_DIR "/play.txt"); }

// The play script up to (not including) the section that starts with "# -- <marker>".
inline std::string play_until(const std::string& marker) {
    const std::string all = play_script();
    const auto cut = all.find("# -- " + marker);
    EXPECT_NE(cut, std::string::npos) << marker;
    return all.substr(0, cut);
}

// The play script up to the line that starts with `marker` (a comment naming a pour, say),
// ending with the line break before it.
inline std::string play_until_line(const std::string& marker) {
    const std::string all = play_script();
    const auto at = all.find("\n" + marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return all.substr(0, at + 1);
}

// The game run headless from the start of stage `scene`; `extra` arguments follow the scene's.
inline GameRun play_stage(int scene, const std::string& script,
                          const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--scene", std::to_string(scene)};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_game(script, args);
}

// As play_stage, with the trace ending with the frame in which the stage asks for the next
// scene, so what the next stage does once it has loaded is not counted as this stage's.
inline GameRun play_stage_to_next(int scene, const std::string& script) {
    GameRun run = play_stage(scene, script);
    const auto next =
        std::find_if(run.trace.begin(), run.trace.end(), [scene](const nlohmann::json& e) {
            return e.value("type", "") == "scene" && e.value("index", scene) != scene;
        });
    if (next != run.trace.end()) {
        const auto frame = (*next)["frame"];
        run.trace.erase(std::find_if(next, run.trace.end(),
                                     [&](const nlohmann::json& e) { return e["frame"] != frame; }),
                        run.trace.end());
    }
    return run;
}

} // namespace lm::testing
