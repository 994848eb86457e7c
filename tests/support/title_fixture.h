#pragma once
// The title scene and the advertising glue in this process, with the offline SDK on the
// game's clock (as headless runs have it): every frame moves the SDK's time to the game's,
// lets it deliver what is due, and runs the glue's handlers before the game's frame.
#include "app/game.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "frontend/ad_runtime.h"
#include "frontend/main_menu.h"
#include "frontend/mob_ads_network.h"
#include "frontend/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lm::testing {

// What the engine and the SDK report, one short line each, in the order it happened:
// "log TEXT", "ad KIND EVENT UNIT", "sound NAME", "scene N", "url U", "quit".
class Events final : public EngineObserver {
  public:
    std::vector<std::string> lines;
    std::vector<double> times; // game time of each line

    explicit Events(const Engine* engine = nullptr) : engine_(engine) {}
    void watch(const Engine& e) { engine_ = &e; }

    void add(std::string line) {
        lines.push_back(std::move(line));
        times.push_back(engine_ ? engine_->time() : 0);
    }
    void on_log(std::string_view t) override { add("log " + std::string(t)); }
    void on_sound(const GameObject& o, const AudioSource&, bool play) override {
        if (play) add("sound " + o.name());
    }
    void on_scene_requested(int i) override { add("scene " + std::to_string(i)); }
    void on_url(std::string_view u) override { add("url " + std::string(u)); }
    void on_quit() override { add("quit"); }
    void on_fault(std::string_view m, std::string_view s) override {
        add("fault " + std::string(m) + " in " + std::string(s));
    }
    void on_ad(const ads::AdEvent& e) {
        add("ad " + std::string(ads::to_string(e.kind)) + " " +
            std::string(ads::to_string(e.type)) + " " + e.unit);
    }

    long count(const std::string& line) const {
        return std::count(lines.begin(), lines.end(), line);
    }
    bool saw(const std::string& line) const { return count(line) > 0; }
    // Lines starting with `prefix`, in order.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Game time of the n-th (0-based) line equal to `line`, or -1.
    double time_of(const std::string& line, int n = 0) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line && n-- == 0) return times[i];
        return -1;
    }
    long index_of(const std::string& line, long from = 0) const {
        for (long i = from; i < static_cast<long>(lines.size()); ++i)
            if (lines[i] == line) return i;
        return -1;
    }

  private:
    const Engine* engine_;
};

class TitleFixture : public ::testing::Test {
  protected:
    TitleFixture() : content(LM_ASSET_DIR) { app::register_game(content.registry()); }
    ~TitleFixture() override { end_run(); }

    // Ends the run, so that a test may start another.
    void end_run() {
        if (runtime) runtime->on_event = nullptr;
        engine.reset(); // the glue lets go of its ads while the SDK is still there
        game::MobAdsNetwork::use_runtime(nullptr);
        runtime.reset();
        game::use_settings({});
        events = Events();
        orientations.clear();
        fullscreen.clear();
    }

    // Starts a run at the title with these SDK behaviours and game settings, and plays its
    // first frame (the title loads and starts).
    void start(ads::OfflineSettings sdk = {}, game::GameSettings settings = {}) {
        game::use_settings(std::move(settings));
        runtime = std::make_unique<game::AdRuntime>(std::move(sdk), true);
        runtime->on_event = [this](const ads::AdEvent& e) { events.on_ad(e); };
        game::MobAdsNetwork::use_runtime(runtime.get());
        engine = std::make_unique<Engine>(content);
        events.watch(*engine);
        engine->add_observer(events);
        PlatformHooks& p = engine->platform();
        p.read_int_pref = [this](std::string_view key) {
            return key == "ConsentSet" ? consent : std::nullopt;
        };
        p.set_orientation = [this](Orientation o) { orientations.push_back(o); };
        p.set_fullscreen = [this](bool on) { fullscreen.push_back(on); };
        engine->load_scene(0);
        frame();
    }

    void frame(double dt = 1.0 / 60) {
        runtime->begin_frame(engine->time());
        engine->frame(dt);
    }
    void run_for(double seconds, double dt = 1.0 / 60) {
        const double until = engine->time() + seconds - 1e-9;
        while (engine->time() < until)
            frame(dt);
    }
    // Runs until `line` has been seen (at most `limit` seconds); false if it never came.
    bool run_until(const std::string& line, double limit = 30) {
        const double until = engine->time() + limit;
        while (!events.saw(line) && engine->time() < until)
            frame();
        return events.saw(line);
    }

    // A press and, on the next frame, a release at the object's position.
    void tap(const std::string& name) {
        const Vec3 p = engine->find(name).position();
        engine->pointer_down({p.x, p.y});
        frame();
        engine->pointer_up();
        frame();
    }
    void back() {
        engine->back_key_released();
        frame();
    }

    game::MobAdsNetwork& glue() const { return *game::MobAdsNetwork::instance; }
    game::MainMenu& menu() const { return engine->find("MainMenu").require<game::MainMenu>(); }
    Vec3 at(const std::string& name) const { return engine->find(name).position(); }
    std::vector<ads::RecordedRequest> requests(ads::AdKind kind) const {
        std::vector<ads::RecordedRequest> out;
        for (auto& r : runtime->offline().requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    Content content;
    Events events;
    std::unique_ptr<game::AdRuntime> runtime;
    std::unique_ptr<Engine> engine;
    std::optional<int> consent;
    std::vector<Orientation> orientations;
    std::vector<bool> fullscreen;
};

} // namespace lm::testing
