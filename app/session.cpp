#include "app/session.h"

#include "app/game.h"

#include <cstdio>
#include <sstream>

namespace lm::app {

Session::Session(const Options& options, const std::string& asset_dir)
    : options_(options), content_(asset_dir) {
    register_game(content_.registry());
    engine_ = std::make_unique<Engine>(content_);
    engine_->seed(options.seed);
}

bool Session::prepare(std::string& error) {
    run_.fps = options_.fps;
    run_.seconds = options_.seconds;
    if (options_.script_file) {
        std::ifstream in(*options_.script_file);
        if (!in) {
            error = "cannot read the script " + *options_.script_file;
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        headless::ScriptError se;
        auto script = headless::parse_script(ss.str(), se);
        if (!script) {
            error = *options_.script_file + ":" + std::to_string(se.line) + ": " + se.message;
            return false;
        }
        run_.script = std::move(*script);
    }
    if (options_.trace_file) {
        trace_file_.open(*options_.trace_file);
        if (!trace_file_) {
            error = "cannot write the trace " + *options_.trace_file;
            return false;
        }
        trace_ = std::make_unique<headless::Trace>(*engine_, trace_file_);
        engine_->add_observer(*trace_);
    }
    return true;
}

bool Session::check_content(std::string& error) {
    try {
        content_.preload();
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    if (!content_.first_scene()) {
        error = "no scenes in " + content_.asset_dir() + "/scenes/index.json";
        return false;
    }
    return true;
}

int Session::first_scene() const {
    if (options_.scene) return *options_.scene;
    if (content_.scene_file(0)) return 0;
    return content_.first_scene().value_or(0);
}

int finish(const headless::RunResult& result) {
    using End = headless::RunResult::End;
    switch (result.end) {
    case End::SceneMissing:
        std::printf("little-mason: %s; the run ends here.\n", result.message.c_str());
        break;
    case End::BadContent: std::fprintf(stderr, "little-mason: %s\n", result.message.c_str()); break;
    case End::ScriptFailed:
        std::fprintf(stderr, "little-mason: script %s\n", result.message.c_str());
        break;
    case End::Finished:
    case End::Quit: break;
    }
    return result.status;
}

} // namespace lm::app
