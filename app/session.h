#pragma once
// One run of the game: content, engine, first scene, script and trace, whatever the backend.
#include "app/options.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "platform/headless/runner.h"
#include "platform/headless/trace.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace lm::app {

class Session {
  public:
    Session(const Options& options, const std::string& asset_dir);

    // Reads the script and opens the trace; false with a message (exit status 2) on failure.
    bool prepare(std::string& error);
    // Content that cannot be read at all (exit status 3).
    bool check_content(std::string& error);

    Engine& engine() { return *engine_; }
    Content& content() { return content_; }
    headless::Trace* trace() { return trace_.get(); }
    headless::RunOptions run_options() const { return run_; }
    int first_scene() const;

  private:
    const Options& options_;
    Content content_;
    std::unique_ptr<Engine> engine_;
    std::ofstream trace_file_;
    std::unique_ptr<headless::Trace> trace_;
    headless::RunOptions run_;
};

// Prints how the run ended and returns its exit status.
int finish(const headless::RunResult& result);

} // namespace lm::app
