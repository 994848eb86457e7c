#pragma once
// The trace of a headless run: JSON Lines, one event a line, each with "frame", "t" and "type".
#include "engine/engine.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

namespace lm::headless {

class Trace final : public EngineObserver {
  public:
    Trace(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    void on_log_entry(std::string_view text, LogLevel level) override;
    void on_sound(const GameObject&, const AudioSource&, bool play) override;
    void on_particles(const GameObject&, const ParticleSystem&, bool play) override;
    void on_scene_requested(int index) override;
    void on_url(std::string_view url) override;
    void on_quit() override;
    void on_fault(std::string_view missing, std::string_view step) override;

    void dump(std::string_view name); // the object's state, or "missing": true
    // For layers above the engine (the ad glue) to add their own event types.
    void write(std::string_view type, nlohmann::json fields);

  private:
    Engine& engine_;
    std::ostream& out_;
};

// The state of one object as the trace shows it.
nlohmann::json describe(const GameObject& obj);

} // namespace lm::headless
