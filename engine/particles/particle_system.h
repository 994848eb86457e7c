#pragma once
// A particle burst as engine state: playing, and for how long. The render list places its
// sparks from the definition, the seed and the time since play; every backend draws them.
#include "engine/core/component.h"
#include "engine/core/playhead.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lm {

class ParticleSystem final : public Component {
  public:
    static constexpr std::string_view kType = "ParticleSystem";
    std::string_view type_name() const override { return kType; }

    std::string burst; // name of the burst definition
    bool loop = false;
    double length = 0; // seconds a non-looping burst plays
    int order = 40;    // drawn in front of most parts
    bool play_on_awake = false;

    void awake() override;
    void play(); // restarts when already playing
    void stop(); // only reports when something was playing
    bool is_playing() const { return playhead_.playing(); }
    double time() const { return playhead_.time(); }
    std::uint32_t seed() const { return seed_; }
    void advance(double dt);

  private:
    Playhead playhead_;
    std::uint32_t seed_ = 0;
    std::uint32_t plays_ = 0;
};

} // namespace lm
