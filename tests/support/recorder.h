#pragma once
// What the engine reports, one short line each, in the order it happened: "log TEXT",
// "play NAME" and "stop NAME" for a sound, "fault WHAT in WHERE", and as the test asks, bursts
// ("burst NAME" and "unburst NAME", or worded as sounds) and scene requests ("scene N").
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lm::testing {

class Recorder final : public EngineObserver {
  public:
    enum class Bursts { own_words, as_sounds };
    enum class Scenes { noted, left_out };

    explicit Recorder(Bursts bursts = Bursts::own_words, Scenes scenes = Scenes::noted)
        : bursts_(bursts), scenes_(scenes) {}

    std::vector<std::string> events;

    void on_log(std::string_view t) override { events.push_back("log " + std::string(t)); }
    void on_sound(const GameObject& o, const AudioSource&, bool play) override {
        events.push_back(std::string(play ? "play " : "stop ") + o.name());
    }
    void on_particles(const GameObject& o, const ParticleSystem&, bool play) override {
        if (bursts_ == Bursts::as_sounds)
            events.push_back(std::string(play ? "play " : "stop ") + o.name());
        else
            events.push_back(std::string(play ? "burst " : "unburst ") + o.name());
    }
    void on_scene_requested(int i) override {
        if (scenes_ == Scenes::noted) events.push_back("scene " + std::to_string(i));
    }
    void on_fault(std::string_view m, std::string_view s) override {
        events.push_back("fault " + std::string(m) + " in " + std::string(s));
    }

    bool saw(const std::string& e) const { return count(e) > 0; }
    long count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& x : events)
            if (x.rfind(prefix, 0) == 0) out.push_back(x);
        return out;
    }

  private:
    Bursts bursts_;
    Scenes scenes_;
};

} // namespace lm::testing
