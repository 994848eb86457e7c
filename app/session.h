#pragma once
// One run of the game: content, engine, first scene, script and trace, whatever the backend.
#include "app/options.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "frontend/ad_runtime.h"
#include "frontend/prefs.h"
#include "platform/headless/runner.h"
#include "platform/headless/trace.h"

#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace lm::app {

class Session {
  public:
    Session(const Options& options, const std::string& asset_dir);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the script, the settings and the stored preferences, and opens the trace; false
    // with a message (exit status 2) on failure. A bad settings or prefs file is only reported.
    bool prepare(std::string& error);
    // Content that cannot be read at all (exit status 3). A run that starts at a stage also
    // gets the objects the title would have left it (see make_kept_objects).
    bool check_content(std::string& error);
    // Writes the trace to `out` (JSON Lines) instead of a file; call before open().
    void trace_to(std::ostream& out);
    // Both of the above, printing what went wrong: 0 when the run may start, else its exit
    // status (2 or 3).
    int open();

    Engine& engine() { return *engine_; }
    game::AdRuntime& ads() { return *ads_; }
    Content& content() { return content_; }
    headless::Trace* trace() { return trace_.get(); }
    headless::RunOptions run_options() const { return run_; }
    int first_scene() const;

  private:
    // The advertising glue (initialised) and the background music, as a run through the title
    // leaves them, from scenes/kept.json; content without that file gets none.
    bool make_kept_objects(std::string& error);
    // The kept music plays from the first frame, as it does after the title.
    void start_kept_music();
    void connect_platform();

    const Options& options_;
    Content content_;
    game::StoredPrefs prefs_;
    std::unique_ptr<game::AdRuntime> ads_; // outlives the engine: the glue's ads call into it
    std::unique_ptr<Engine> engine_;
    std::ofstream trace_file_;
    std::unique_ptr<headless::Trace> trace_;
    headless::RunOptions run_;
    bool music_due_ = false;
};

// Prints how the run ended and returns its exit status.
int finish(const headless::RunResult& result);

} // namespace lm::app
