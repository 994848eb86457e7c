#pragma once
// A sound cue's player as engine state: the mixer in a window backend follows it, and headless
// runs behave the same. A cue that does not loop stops by itself when its length has passed.
#include "engine/core/component.h"
#include "engine/core/playhead.h"

#include <string>
#include <string_view>

namespace lm {

class AudioSource final : public Component {
  public:
    static constexpr std::string_view kType = "AudioSource";
    std::string_view type_name() const override { return kType; }

    std::string cue; // name of the cue definition
    bool loop = false;
    float volume = 1;
    double length = 0; // seconds, from the cue definition
    bool play_on_awake = false;

    void awake() override;
    void play(); // restarts when already playing
    void stop(); // only reports when something was playing
    bool is_playing() const { return playhead_.playing(); }
    double time() const { return playhead_.time(); }
    void advance(double dt); // engine: once a frame

  private:
    Playhead playhead_;
};

} // namespace lm
