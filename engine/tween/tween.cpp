/*
 * Moves, scales and rotates objects over time, with at most one tween of each kind per object.
 * Tweens sit in a reusable array, and the object's tween_slot holds the index of its tween, or a
 * negative number for none; start, kill and clear keep the two sides in step. update() advances
 * the live tweens and queues completion steps in a list for its caller instead of calling them.
 * Entries point to their objects directly, so an object's tweens must be stopped before it goes
 * away.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {
// Elapsed time is a sum of float frame steps; a tween due at 2 s must not slip a frame on
// rounding (the same slack as delayed calls).
constexpr double kTimeSlack = 1e-6;
} // namespace

bool TweenSpec::same_values(const TweenSpec& o) const {
    return kind == o.kind && axes == o.axes && to == o.to && duration == o.duration &&
           speed == o.speed && delay == o.delay && ease == o.ease && loop == o.loop &&
           space == o.space && complete_target == o.complete_target &&
           complete_step == o.complete_step;
}

void TweenSystem::start(GameObject& obj, TweenSpec plan) {
    std::int32_t& slot = obj.tween_slot[static_cast<int>(plan.kind)];
    if (slot >= 0) {
        // Asking again for the same plan leaves the running tween alone, so code may repeat the
        // request each frame without restarting it. A different plan replaces the old one, whose
        // completion step is not reported.
        if (tweens_[slot].plan.same_values(plan)) return;
        kill(slot);
    }
    std::int32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::int32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[index];
    t = Tween{};
    t.obj = &obj;
    t.plan = std::move(plan);
    // update() skips a tween in the frame it was started, so that frame's step isn't counted
    // towards it.
    t.started_frame = frame_;
    t.live = true;
    slot = index;
}

// The entry stays in the array, because removing it would shift the indexes other objects hold.
// The live check keeps one index from entering the free list twice.
void TweenSystem::kill(std::int32_t slot) {
    Tween& t = tweens_[slot];
    if (!t.live) return;
    t.obj->tween_slot[static_cast<int>(t.plan.kind)] = -1;
    t.live = false;
    t.obj = nullptr;
    t.plan.complete_step.clear();
    free_.push_back(slot);
}

void TweenSystem::stop(GameObject& obj) {
    for (std::int32_t slot : obj.tween_slot)
        if (slot >= 0) kill(slot);
}

// Elapsed time stands still while paused, including any delay not yet over.
void TweenSystem::pause(GameObject& obj) {
    for (std::int32_t slot : obj.tween_slot)
        if (slot >= 0) tweens_[slot].paused = true;
}

void TweenSystem::resume(GameObject& obj) {
    for (std::int32_t slot : obj.tween_slot)
        if (slot >= 0) tweens_[slot].paused = false;
}

// Also true while a tween is paused or still in its delay, since it holds its slot until killed.
bool TweenSystem::running(const GameObject& obj, TweenKind kind) const {
    return obj.tween_slot[static_cast<int>(kind)] >= 0;
}

const TweenSpec* TweenSystem::spec_of(const GameObject& obj, TweenKind kind) const {
    const std::int32_t slot = obj.tween_slot[static_cast<int>(kind)];
    return slot >= 0 ? &tweens_[slot].plan : nullptr;
}

bool TweenSystem::paused(const GameObject& obj, TweenKind kind) const {
    const std::int32_t slot = obj.tween_slot[static_cast<int>(kind)];
    return slot >= 0 && tweens_[slot].paused;
}

// Only Move heeds the space; scale and rotation are read as local values.
static Vec3 read(const GameObject& obj, TweenKind kind, Space space) {
    switch (kind) {
    case TweenKind::Move:
        return space == Space::World ? obj.position() : obj.local_position();
    case TweenKind::Scale:
        return obj.local_scale();
    case TweenKind::Rotate:
        return obj.local_rotation();
    }
    return {};
}

// Runs once the delay is over, so the start value is the object's state at that moment, not when
// the tween was requested.
void TweenSystem::begin(Tween& t) {
    t.begun = true;
    t.from = read(*t.obj, t.plan.kind, t.plan.space);
    // A positive speed overrides the duration, and only the chosen axes count: from (0, 0) to (3,
    // 4) at speed 2 takes 2.5 s, or 1.5 s with X alone.
    if (t.plan.speed > 0) {
        const Vec3 d = t.plan.to - t.from;
        const std::uint8_t a = t.plan.axes;
        const float dist = std::sqrt((a & axis::X ? d.x * d.x : 0) + (a & axis::Y ? d.y * d.y : 0) +
                                     (a & axis::Z ? d.z * d.z : 0));
        t.duration = dist / t.plan.speed;
    } else {
        t.duration = t.plan.duration;
    }
}

void TweenSystem::apply(Tween& t, float e) {
    const std::uint8_t a = t.plan.axes;
    // Starts from the current value, so axes outside the mask keep whatever other code has set.
    Vec3 v = read(*t.obj, t.plan.kind, t.plan.space);
    const Vec3 f = t.from, to = t.plan.to;
    // At the end the target is reached exactly: from + (to - from) * 1 may miss it by a bit.
    auto mix = [e](float from, float target) {
        return e == 1.0f ? target : from + (target - from) * e;
    };
    if (a & axis::X) v.x = mix(f.x, to.x);
    if (a & axis::Y) v.y = mix(f.y, to.y);
    if (a & axis::Z) v.z = mix(f.z, to.z);
    switch (t.plan.kind) {
    case TweenKind::Move:
        if (t.plan.space == Space::World)
            t.obj->set_position(v);
        else
            t.obj->set_local_position(v);
        break;
    case TweenKind::Scale:
        t.obj->set_local_scale(v);
        break;
    case TweenKind::Rotate:
        t.obj->set_local_rotation(v);
        break;
    }
}

void TweenSystem::update(float dt, std::vector<TweenCompletion>& done) {
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (!t.live || t.paused || t.started_frame == frame_) continue;
        t.elapsed += dt;
        if (t.elapsed + kTimeSlack < t.plan.delay) continue;
        if (!t.begun) begin(t);
        // The slack can let a tween begin a hair before its delay ends; max keeps that from
        // becoming negative progress.
        const double run = std::max(0.0, t.elapsed - t.plan.delay);
        if (t.plan.loop == LoopMode::None) {
            // Catches a zero duration before the division below. The last step lands on the target
            // whatever the curve returns at 1.
            if (t.duration <= 0 || run + kTimeSlack >= t.duration) {
                apply(t, 1.0f);
                // Must come before kill(), which clears the step's name.
                if (t.plan.complete_target != 0 && !t.plan.complete_step.empty())
                    done.push_back({t.plan.complete_target, std::move(t.plan.complete_step)});
                kill(static_cast<std::int32_t>(i));
                continue;
            }
            apply(t, t.plan.ease(static_cast<float>(run / t.duration)));
            continue;
        }
        // A looping tween of no length holds its target and stays live; loops end only by being
        // stopped, replaced or cleared.
        if (t.duration <= 0) {
            apply(t, 1.0f);
            continue;
        }
        // With a duration of 2 and a run of 6.5 the phase is 3.25: Loop keeps 0.25, while the
        // other mode takes 1.25 and folds it back to 0.75.
        double phase = run / t.duration;
        if (t.plan.loop == LoopMode::Loop) {
            phase -= std::floor(phase);
        } else {
            phase = std::fmod(phase, 2.0);
            if (phase > 1.0) phase = 2.0 - phase;
        }
        apply(t, t.plan.ease(static_cast<float>(phase)));
    }
}

void TweenSystem::clear() {
    // Objects must lose their indexes before the array empties, or they would point at entries
    // that no longer exist.
    for (Tween& t : tweens_)
        if (t.live) t.obj->tween_slot[static_cast<int>(t.plan.kind)] = -1;
    tweens_.clear();
    free_.clear();
}

} // namespace lm
