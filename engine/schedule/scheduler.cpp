/*
 * Holds two lists run by game time: named calls waiting for their moment, and suspended coroutines
 * waiting to go on. Due calls are handed back to the caller to carry out, while coroutines are
 * resumed here. A coroutine's frame belongs to its entry from run() until end() destroys it and
 * empties the handle; sweep() then drops the emptied entries.
 */
#include "engine/schedule/scheduler.h"

#include <algorithm>

namespace lm {

namespace {
// Frame times are sums of float steps; a call due at 4 s must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-6;
} // namespace

void Scheduler::call_later(const GameObject& target, std::string step, double now, double seconds) {
    calls_.push_back({target.id(), std::move(step), now + seconds, next_order_++});
}

// Moves the calls still waiting to the front and cuts off the due tail, appending it to out
// without clearing out first. With the slack, a call due at 4 is taken at 3.9999995.
void Scheduler::take_due_calls(double now, std::vector<DueCall>& out) {
    std::vector<Call> due;
    auto it = std::stable_partition(calls_.begin(), calls_.end(),
                                    [now](const Call& c) { return c.due > now + kTimeSlack; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(calls_.end()));
    calls_.erase(it, calls_.end());
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Call& c : due)
        out.push_back({c.target, std::move(c.step)});
}

// An empty sequence is ignored. One that finishes or throws before its first wait is destroyed
// here and never listed; its error goes to the caller.
void Scheduler::run(Component& owner, Sequence seq, double now, std::uint64_t frame) {
    Sequence::Handle h = seq.release();
    if (!h) return;
    // Run the body up to its first wait straight away, as the caller expects.
    h.resume();
    // The error is copied out first, because the promise holding it dies with the coroutine frame.
    if (auto error = h.promise().error) {
        h.destroy();
        std::rethrow_exception(error);
    }
    if (h.done()) {
        h.destroy();
        return;
    }
    sequences_.push_back({&owner, h, now, frame});
    start_wait(sequences_.back(), now, frame);
}

void Scheduler::start_wait(Running& r, double now, std::uint64_t frame) {
    r.resume_at = now + r.handle.promise().wait_seconds;
    r.waited_frame = frame;
}

void Scheduler::end(Running& r) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
}

void Scheduler::sweep() {
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const Running& r) { return !r.handle; }),
                     sequences_.end());
}

void Scheduler::resume_due(double now, std::uint64_t frame,
                           const std::function<bool(const Component&)>& alive,
                           const std::function<void(const std::function<void()>&)>& guard) {
    // Sequences started while resuming are appended and wait for the next frame.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Running& r = sequences_[i];
        if (!r.handle) continue;
        if (r.ended || !alive(*r.owner)) {
            end(r);
            continue;
        }
        // Both tests must pass: a zero wait reached in frame 10 is already over by time, yet
        // resumes in frame 11 at the earliest.
        if (r.waited_frame >= frame || now + kTimeSlack < r.resume_at) continue;
        Sequence::Handle h = r.handle;
        guard([&] {
            h.resume();
            // The frame is destroyed before the error leaves for the guard; the emptied handle
            // then tells the code below that nothing is left to wait for.
            if (auto error = h.promise().error) {
                end(sequences_[i]);
                std::rethrow_exception(error);
            }
        });
        Running& again = sequences_[i]; // the vector may have grown during the resume
        if (!again.handle) continue;
        if (again.handle.done() || again.ended) {
            end(again);
            continue;
        }
        // The new wait counts from this frame's time, not from when the old one fell due, so a
        // loop of 0.01 s waits advances once per frame at 60 frames a second.
        start_wait(again, now, frame);
    }
    sweep();
}

// Climbs from each owner's object through its parents, so obj itself and every depth below it
// match.
void Scheduler::end_sequences_under(const GameObject& obj) {
    for (Running& r : sequences_)
        for (const GameObject* o = &r.owner->object(); o; o = o->parent())
            if (o == &obj) r.ended = true;
}

void Scheduler::forget_component(const Component& c) {
    for (Running& r : sequences_)
        if (r.owner == &c) end(r);
    sweep();
}

// Drops only the delayed calls, matched by id; sequences are tied to components and go through
// forget_component.
void Scheduler::forget_object(const GameObject& obj) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Call& c) { return c.target == obj.id(); }),
                 calls_.end());
}

void Scheduler::clear() {
    for (Running& r : sequences_)
        end(r);
    sequences_.clear();
    calls_.clear();
}

} // namespace lm
