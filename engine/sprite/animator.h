#pragma once
// Sprite animation: clips are lists of sprite names of the object's own collection.
#include "engine/core/component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

struct AnimationClip {
    std::string name;
    std::vector<std::string> frames; // sprite names
    float fps = 10;
    bool loop = false;
    double length() const { return fps > 0 ? frames.size() / static_cast<double>(fps) : 0; }
};

class SpriteAnimator final : public Component {
  public:
    static constexpr std::string_view kType = "SpriteAnimator";
    std::string_view type_name() const override { return kType; }

    std::vector<AnimationClip> clips;
    std::string default_clip;
    bool play_on_awake = false;

    // One callback, replaced (not added to) by each assignment; called when a clip that does
    // not loop reaches its end.
    std::function<void(SpriteAnimator&, const AnimationClip&)> on_completed;

    void awake() override;
    void play();                      // the default clip, from its start
    void play(std::string_view clip); // Fault when there is no such clip
    void stop();
    bool is_playing() const { return current_ != nullptr; }
    const AnimationClip* current() const { return current_; }
    void advance(double dt);

  private:
    void show_frame(std::size_t i);
    const AnimationClip* current_ = nullptr;
    double time_ = 0;
    std::size_t frame_ = 0;
};

} // namespace lm
