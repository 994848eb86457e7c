#pragma once
// Fixed-step headless runs: the game at a steady frame rate, driven by a script.
#include "engine/engine.h"
#include "platform/headless/script.h"
#include "platform/headless/trace.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lm::headless {

struct RunOptions {
    std::optional<std::vector<Command>> script;
    std::string script_name; // for messages: "<name>:<line>: ..."

    std::optional<double> seconds; // game time limit
    bool until_quit = false;       // no limit without a script (a window left open)
    int fps = 60;
    // Called before every frame with the frame's time, e.g. to drain other threads' events.
    std::function<void(Engine&)> before_frame;
    std::function<void(Engine&)> after_frame;
};

struct RunResult {
    enum class End { Finished, BadContent, ScriptFailed, Quit } end = End::Finished;
    int status = 0; // 0 finished (or quit), 2 script, 3 content (a missing scene too)
    std::string message;
    std::uint64_t frames = 0;
};

// Runs until the script's last command, the time limit, a quit, or a scene that cannot load.
RunResult run(Engine& engine, const RunOptions& options, Trace* trace);

} // namespace lm::headless
