#pragma once
// Sound services shared by every scene.
#include "engine/core/component.h"

#include <string_view>

namespace lm {
class Engine;
}

namespace lm::game {

// Keeps the first background-music object of the run alive across scene loads; a later copy
// (the same scene loaded again) removes its own object before any start step of its scene.
class BgSoundController final : public Component {
  public:
    static constexpr std::string_view kType = "BgSoundController";
    std::string_view type_name() const override { return kType; }

    static BgSoundController* Instance() { return instance_; }

    // Also when the whole engine goes (no on_destroy then), so no pointer outlives it.
    ~BgSoundController() override;
    void awake() override;
    void on_destroy() override;

  private:
    static BgSoundController* instance_;
};

// Starts or stops a sound cue by name. Scenes may carry it and bind touch buttons to its two
// steps with the cue's name as the binding's argument. Its object belongs to the current scene.
class SoundController final : public Component {
  public:
    static constexpr std::string_view kType = "SoundController";
    std::string_view type_name() const override { return kType; }

    // The instance of this scene: the first one made, else a new object "SoundController".
    static SoundController& Inst(Engine& engine);

    void SoundPlaying(std::string_view SName); // only if not already playing
    void SoundStop(std::string_view SName);    // only if playing

    bool call_step_with(std::string_view step, std::string_view argument) override;

    ~SoundController() override;
    void awake() override;
    void on_destroy() override;

  private:
    static SoundController* instance_;
};

} // namespace lm::game
