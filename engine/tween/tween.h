#pragma once
// Tweens of one object's position, scale or rotation towards target values.
//
// Rules the game relies on:
//  - only the named axes change;
//  - an object runs at most one tween of each kind: a new one with other values replaces the
//    running one (whose completion then never runs); one with identical values is dropped and
//    the running one kept, so a paused move resumes where it stopped;
//  - a tween counts time from the frame after the one that started it, whatever started it
//    (input, a per-frame check, a start step, a completion, a clip end, a delayed call, a timed
//    sequence): one of T seconds after D seconds started in frame F completes in the frame whose
//    time is F's time + D + T, not a frame early when it was started before the tween phase;
//  - a tween's start values are read when its delay has passed;
//  - completions are collected during the update and run after it, in order.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lm {

enum class TweenKind : std::uint8_t { Move = 0, Scale = 1, Rotate = 2 };
enum class LoopMode : std::uint8_t { None, Loop, PingPong };
enum class Space : std::uint8_t { World, Local };

namespace axis {
inline constexpr std::uint8_t X = 1, Y = 2, Z = 4, XY = X | Y, XYZ = X | Y | Z;
}

struct TweenSpec {
    TweenKind kind = TweenKind::Move;
    std::uint8_t axes = axis::XY;
    Vec3 to;
    float duration = 0; // seconds, when speed is 0
    float speed = 0;    // units (or degrees) per second; the duration follows from the distance
    float delay = 0;
    ease::Fn ease = ease::linear;
    LoopMode loop = LoopMode::None;
    Space space = Space::World; // moves only; scale and rotation are always local
    ObjectId complete_target = 0;
    std::string complete_step;

    bool same_values(const TweenSpec& o) const;
};

struct TweenCompletion {
    ObjectId target;
    std::string step;
};

class TweenSystem {
  public:
    void start(GameObject& obj, TweenSpec plan);
    void stop(GameObject& obj); // every tween of the object, without completions
    void pause(GameObject& obj);
    void resume(GameObject& obj);
    bool running(const GameObject& obj, TweenKind kind) const;
    const TweenSpec* spec_of(const GameObject& obj, TweenKind kind) const;
    bool paused(const GameObject& obj, TweenKind kind) const;

    // Marks the frame now running; tweens started during it wait for the next frame's update.
    // Tweens started between frames (set-up code, tests) advance in the next frame.
    void begin_frame(std::uint64_t frame) { frame_ = frame; }
    void end_frame() { frame_ = kBetweenFrames; }
    // Advances every tween by dt seconds; finished ones append their completion to `done`.
    void update(float dt, std::vector<TweenCompletion>& done);
    void forget(GameObject& obj) { stop(obj); }
    void clear();
    std::size_t active_count() const { return tweens_.size() - free_.size(); }

  private:
    struct Tween {
        GameObject* obj = nullptr;
        TweenSpec plan;
        Vec3 from;
        double elapsed = 0;
        float duration = 0;
        std::uint64_t started_frame = 0;
        bool live = false;
        bool begun = false;
        bool paused = false;
    };
    void kill(std::int32_t slot);
    void begin(Tween& t);
    static void apply(Tween& t, float eased);

    std::vector<Tween> tweens_;
    std::vector<std::int32_t> free_;
    static constexpr std::uint64_t kBetweenFrames = ~std::uint64_t{0};
    std::uint64_t frame_ = kBetweenFrames;
};

// Fluent description of one tween; it starts when the builder goes out of scope, at the end of
// the statement that made it:  engine.move(obj, {1, 2}).time(1).ease(ease::out_elastic);
class TweenBuilder {
  public:
    TweenBuilder(TweenSystem& sys, GameObject& obj, TweenSpec plan)
        : sys_(&sys), obj_(&obj), spec_(std::move(plan)) {}
    TweenBuilder(const TweenBuilder&) = delete;
    TweenBuilder& operator=(const TweenBuilder&) = delete;
    ~TweenBuilder() { sys_->start(*obj_, std::move(spec_)); }

    TweenBuilder& time(float seconds) {
        spec_.duration = seconds;
        spec_.speed = 0;
        return *this;
    }
    TweenBuilder& speed(float per_second) {
        spec_.speed = per_second;
        return *this;
    }
    TweenBuilder& delay(float seconds) {
        spec_.delay = seconds;
        return *this;
    }
    TweenBuilder& ease(ease::Fn fn) {
        spec_.ease = fn;
        return *this;
    }
    TweenBuilder& ping_pong() {
        spec_.loop = LoopMode::PingPong;
        return *this;
    }
    TweenBuilder& repeat() {
        spec_.loop = LoopMode::Loop;
        return *this;
    }
    TweenBuilder& local() {
        spec_.space = Space::Local;
        return *this;
    }
    TweenBuilder& then(const GameObject& target, std::string step) {
        spec_.complete_target = target.id();
        spec_.complete_step = std::move(step);
        return *this;
    }

  private:
    TweenSystem* sys_;
    GameObject* obj_;
    TweenSpec spec_;
};

} // namespace lm
