#pragma once
// Delayed steps and running sequences, both driven by the game clock.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/schedule/sequence.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lm {

class Scheduler {
  public:
    ~Scheduler() { clear(); }

    // Calls `step` on `target` once the game time reaches now + seconds.
    void call_later(const GameObject& target, std::string step, double now, double seconds);
    // Takes over a sequence and runs it up to its first wait now.
    void run(Component& owner, Sequence seq, double now, std::uint64_t frame);

    struct DueCall {
        ObjectId target;
        std::string step;
    };
    // Delayed calls due at `now`, in the order they fall due (ties: order of scheduling).
    void take_due_calls(double now, std::vector<DueCall>& out);
    // Resumes the sequences whose wait is over. `alive` tells whether an owner may still run;
    // `guard` wraps each resumption so a fault ends only that sequence.
    void resume_due(double now, std::uint64_t frame,
                    const std::function<bool(const Component&)>& alive,
                    const std::function<void(const std::function<void()>&)>& guard);

    // Ends the sequences of the object's components and its children's, even if the object is
    // switched on again before they would resume.
    void end_sequences_under(const GameObject& obj);
    void forget_component(const Component& c);
    void forget_object(const GameObject& obj);
    void clear();
    std::size_t pending_calls() const { return calls_.size(); }
    std::size_t running_sequences() const { return sequences_.size(); }

  private:
    struct Call {
        ObjectId target;
        std::string step;
        double due;
        std::uint64_t order;
    };
    struct Running {
        const Component* owner;
        Sequence::Handle handle;
        double resume_at;
        std::uint64_t waited_frame;
        bool ended = false; // destroyed at its next turn: it may be the one running now
    };
    // Notes the wait the sequence has just reached.
    static void start_wait(Running& r, double now, std::uint64_t frame);
    // Destroys the coroutine; the entry is swept out by sweep().
    static void end(Running& r);
    void sweep();

    std::vector<Call> calls_;
    std::vector<Running> sequences_;
    std::uint64_t next_order_ = 0;
};

} // namespace lm
