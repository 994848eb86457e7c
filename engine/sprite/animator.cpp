/*
 * Plays clips by adding up time and turning it into a frame index, whose sprite name goes to the
 * object's Sprite. The playing clip is held as a pointer into clips, so that list must not be
 * changed while one plays.
 */
#include "engine/sprite/animator.h"

#include "engine/core/world.h"
#include "engine/sprite/sprite.h"

#include <cmath>

namespace lm {

void SpriteAnimator::awake() {
    if (play_on_awake) play();
}

void SpriteAnimator::play() { play(default_clip); }

void SpriteAnimator::play(std::string_view name) {
    const AnimationClip* clip = nullptr;
    // The search doesn't stop at a match, so the last of several clips with one name wins.
    for (const auto& c : clips)
        if (c.name == name) clip = &c;
    if (!clip)
        object().world().missing("clip \"" + std::string(name) + "\" on \"" + object().name() +
                                 "\"");
    current_ = clip;
    time_ = 0;
    frame_ = 0;
    show_frame(0);
}

// Leaves the last shown picture in place and doesn't call on_completed.
void SpriteAnimator::stop() { current_ = nullptr; }

void SpriteAnimator::show_frame(std::size_t i) {
    if (auto* s = object().get<Sprite>())
        if (i < current_->frames.size()) s->set_sprite(current_->frames[i]);
}

void SpriteAnimator::advance(double dt) {
    // A clip with no frames or no speed stays current but never moves; this also keeps a zero
    // length out of the fmod below.
    if (!current_ || current_->frames.empty() || current_->fps <= 0) return;
    time_ += dt;
    const double len = current_->length();
    if (!current_->loop && time_ >= len) {
        const AnimationClip* ended = current_;
        show_frame(ended->frames.size() - 1);
        // Cleared before the callback, so a clip the callback starts isn't wiped afterwards.
        current_ = nullptr;
        if (on_completed) {
            auto callback = on_completed; // the callback may replace itself
            callback(*this, *ended);
        }
        return;
    }
    double t = time_;
    if (current_->loop) t = std::fmod(t, len);
    // At 10 fps, a looping clip of 4 frames lasts 0.4 s; at time 0.95 the remainder is 0.15, which
    // gives frame 1.
    const std::size_t f = static_cast<std::size_t>(t * current_->fps);
    if (f != frame_) {
        frame_ = f;
        show_frame(f);
    }
}

} // namespace lm
