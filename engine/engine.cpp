/*
 * Drives one scene frame by frame: a call to frame() does a pending load, then starts, input,
 * updates, timed work, tweens, media and triggers, and ends by freeing what was removed. Game code
 * is reached through hooks and named steps, mostly under guard(), which turns a Fault into a log
 * line so the rest of the frame goes on. Backend input is queued between frames and replayed in
 * the input phase. Destroying only marks things until the flush, so phases may hold raw pointers
 * within a frame, while what lasts across frames is kept by id or dropped in the World callbacks.
 */
#include "engine/engine.h"

#include "engine/audio/audio_source.h"
#include "engine/content/scene_loader.h"
#include "engine/input/buttons.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/animator.h"
#include "engine/sprite/sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace lm {

// The World callbacks are set here so that the other systems drop their references to an object or
// component before World frees it.
Engine::Engine(Content& content) : content_(&content), world_(*this) {
    world_.on_object_gone = [this](GameObject& obj) {
        tweens_.forget(obj);
        scheduler_.forget_object(obj);
        // Ids start at 1, so 0 stands for no object and by_id(0) gives null.
        if (held_ == obj.id()) held_ = 0;
        if (key_button_ == obj.id()) key_button_ = 0;
        touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                       [&](const auto& p) {
                                           return p.first == obj.id() || p.second == obj.id();
                                       }),
                        touching_.end());
    };
    // Sequences below the object end first, so none of them is still pending when the disable
    // hooks run.
    world_.on_switched_off = [this](GameObject& obj) {
        scheduler_.end_sequences_under(obj);
        disable_under(obj);
    };
    world_.on_component_gone = [this](Component& c) {
        scheduler_.forget_component(c);
        // Both queues hold raw pointers, which would dangle after the component is freed.
        unstarted_.erase(std::remove(unstarted_.begin(), unstarted_.end(), &c), unstarted_.end());
        awake_queue_.erase(std::remove(awake_queue_.begin(), awake_queue_.end(), &c),
                           awake_queue_.end());
    };
}

// World's destructor does not call on_object_gone, so sequences and tweens are dropped by hand
// while the objects still exist.
Engine::~Engine() {
    scheduler_.clear();
    tweens_.clear();
}

// ---------------------------------------------------------------- steps and faults

std::string Engine::current_step() const {
    // The innermost running step. World::missing copies this name into the Fault it throws.
    return step_stack_.empty() ? std::string("(no step)") : step_stack_.back();
}

void Engine::fault(const Fault& f) { report_fault(f.missing(), f.step()); }

// Reports without throwing, so the caller carries on after it.
void Engine::report_fault(const std::string& missing, const std::string& step) {
    log("fault: missing " + missing + " in " + step, LogLevel::Warning);
    for (auto* o : observers_)
        o->on_fault(missing, step);
}

// Nested guards are fine: the inner one ends its own event and the outer event continues.
void Engine::guard(std::string_view context, const std::function<void()>& fn) {
    step_stack_.emplace_back(context);
    // The depth is noted so that the stack can be cut back whatever fn left on it: with one entry
    // already there, depth is 2 and the stack returns to size 1.
    const std::size_t depth = step_stack_.size();
    try {
        fn();
    } catch (const Fault& f) {
        fault(f);
    }
    step_stack_.resize(depth - 1);
}

int Engine::call_step(GameObject& target, std::string_view step) {
    return call_step_on(target, step, nullptr);
}

int Engine::call_step(GameObject& target, std::string_view step, std::string_view argument) {
    return call_step_on(target, step, &argument);
}

// A null argument selects the plain step. A pointer to an empty string still counts as an argument
// and selects call_step_with.
int Engine::call_step_on(GameObject& target, std::string_view step,
                         const std::string_view* argument) {
    step_stack_.emplace_back(step);
    const std::size_t depth = step_stack_.size();
    int ran = 0;
    try {
        // Components added by the step itself do not receive it.
        std::vector<Component*> snapshot;
        // Copied because a step may add components and so change the list being walked.
        for (const auto& c : target.components())
            snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            // An earlier component's step may have removed this one. The pointer still holds,
            // since World::flush does the erasing at the end of the frame.
            if (c->removed()) continue;
            if (argument ? c->call_step_with(step, *argument) : c->call_step(step)) ++ran;
        }
    } catch (...) {
        // Restores the stack before passing the exception on, so the guard further out finds its
        // own entry on top.
        step_stack_.resize(depth - 1);
        throw;
    }
    step_stack_.resize(depth - 1);
    // Checked after the step's own name is popped, so the report names the caller: a step "open"
    // that nothing on "door" has, called from a sequence, logs: missing step open on "door" in
    // sequence.
    if (ran == 0)
        report_fault("step " + std::string(step) + " on \"" + target.name() + "\"", current_step());
    return ran;
}

// ---------------------------------------------------------------- tween helpers

TweenBuilder Engine::tween(GameObject& obj, TweenKind kind, std::uint8_t axes, Vec3 to) {
    TweenSpec s;
    s.kind = kind;
    s.axes = axes;
    s.to = to;
    return TweenBuilder(tweens_, obj, std::move(s));
}
TweenBuilder Engine::move(GameObject& obj, Vec2 to) {
    return tween(obj, TweenKind::Move, axis::XY, {to.x, to.y, 0});
}
TweenBuilder Engine::move(GameObject& obj, Vec3 to) {
    return tween(obj, TweenKind::Move, axis::XYZ, to);
}
TweenBuilder Engine::scale(GameObject& obj, Vec2 to) {
    // The z of 1 plays no part, since axis::XY leaves z out.
    return tween(obj, TweenKind::Scale, axis::XY, {to.x, to.y, 1});
}
TweenBuilder Engine::rotate_z(GameObject& obj, float degrees) {
    return tween(obj, TweenKind::Rotate, axis::Z, {0, 0, degrees});
}

// The delay counts from the frame's fixed time, so calls made in different phases of one frame
// with equal delays share the same starting point.
void Engine::call_later(GameObject& target, std::string step, double seconds) {
    scheduler_.call_later(target, std::move(step), time_, seconds);
}

void Engine::run(Component& owner, Sequence seq) {
    scheduler_.run(owner, std::move(seq), time_, frame_);
}

// ---------------------------------------------------------------- scenes

void Engine::load_scene(int build_index) {
    // One request is kept: asking for 2 and then 3 in the same frame loads 3, though observers
    // hear of both.
    pending_scene_ = build_index;
    for (auto* o : observers_)
        o->on_scene_requested(build_index);
}

// Reads the file before anything is cleared, so an unknown index or an unreadable file leaves the
// old scene running. The old scene goes when build_scene calls the function handed to it, and the
// engine's own scene state changes after the build has succeeded.
void Engine::do_load(int index) {
    const auto file = content_->scene_file(index);
    if (!file) {
        if (on_scene_unavailable)
            on_scene_unavailable(index, true, "no scene has build index " + std::to_string(index));
        return;
    }
    // The short name used in error messages: "data/scenes/menu.json" becomes "scenes/menu.json".
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string shown = "scenes/" + file->substr(file->find_last_of('/') + 1);
    std::vector<GameObject*> made;
    // Starts from the current camera, so a value that build_scene does not set carries over from
    // the scene before.
    SceneSettings settings{camera_.half_height, camera_.aspect};
    try {
        const auto j = read_json_file(*file, shown);
        made = build_scene(*this, j, shown, settings, [this] {
            world_.clear_scene();   // the old scene's tweens and sequences go with its objects
            pointer_queue_.clear(); // presses meant for the old scene
            key_queue_.clear();
            // While this is set, component_added queues awake hooks instead of calling them, so
            // they run once the whole scene exists and can find each other's objects.
            loading_ = true;
        });
        loading_ = false;
    } catch (const ContentError& e) {
        loading_ = false;
        awake_queue_.clear();
        if (on_scene_unavailable) on_scene_unavailable(index, false, e.what());
        return;
    }
    camera_.half_height = settings.half_height;
    camera_.aspect = settings.aspect;
    ground_ = std::move(settings.ground);
    scene_index_ = index;
    // A finger still down holds nothing in the new scene (not even a kept object).
    if (GameObject* kept = world_.by_id(held_))
        for (const auto& c : kept->components())
            c->heard_press_ = false;
    // finger_ is left alone: the finger's later release still frees it for a new press, and with
    // held_ at 0 that release reaches no object.
    pointer_down_ = false;
    held_ = 0;
    key_button_ = 0;
    key_held_.clear();
    std::vector<Component*> awake;
    // loading_ is false by now, so a component added by one of these hooks gets its awake at once
    // from component_added and does not join this list.
    awake.swap(awake_queue_);
    for (Component* c : awake) {
        if (c->removed() || c->object().destroyed()) continue;
        guard(std::string("awake of ") + std::string(c->type_name()) + " on \"" +
                  c->object().name() + "\"",
              [c] { c->awake(); });
    }
    for (auto* o : observers_)
        o->on_scene_loaded(index);
}

// Awake comes at once, or after the build during a load. Start waits for run_starts in either
// case.
void Engine::component_added(Component& c) {
    unstarted_.push_back(&c);
    if (loading_) {
        awake_queue_.push_back(&c);
        return;
    }
    c.awake();
}

// ---------------------------------------------------------------- the frame

void Engine::frame(double dt) {
    delta_time_ = dt;
    tweens_.begin_frame(frame_);
    // Latches the key for one whole frame: a release that arrives between frames, or during this
    // one, is seen by all phases of the next frame that begins.
    back_this_frame_ = back_queued_;
    back_queued_ = false;
    if (pending_scene_) {
        const int index = *pending_scene_;
        // Cleared before the load, so a load_scene call from an awake hook stays pending for the
        // next frame instead of being wiped.
        pending_scene_.reset();
        do_load(index);
    }
    run_starts();
    run_input();
    run_updates();
    run_schedule();
    run_tweens();
    run_media();
    run_triggers();
    // Flushed after the phases because their local lists hold raw pointers to objects and
    // components that hooks may have destroyed meanwhile.
    world_.flush();
    tweens_.end_frame();
    // Advanced last, so the phases share one time: with dt 0.02 the first frame runs at 0 and the
    // second at 0.02.
    time_ += dt;
    ++frame_;
}

// Components of inactive objects stay in unstarted_ until their object is on. The limit of eight
// passes keeps start hooks that go on adding components from holding up the frame; what is left
// starts in the next one.
void Engine::run_starts() {
    // Components added by a start hook start in the same pass.
    for (int pass = 0; pass < 8 && !unstarted_.empty(); ++pass) {
        std::vector<Component*> batch;
        std::vector<Component*> later;
        for (Component* c : unstarted_) {
            if (c->removed() || c->object().destroyed()) continue;
            (c->object().active() ? batch : later).push_back(c);
        }
        // The waiting ones go back before any hook runs, because hooks append new components to
        // this same list.
        unstarted_ = std::move(later);
        if (batch.empty()) break;
        for (Component* c : batch) {
            if (c->removed() || c->object().destroyed()) continue;
            // Set before the hook, so a component whose start ends in a Fault still counts as
            // started and gets its updates.
            c->started_ = true;
            guard(std::string("start of ") + std::string(c->type_name()) + " on \"" +
                      c->object().name() + "\"",
                  [c] { c->start(); });
        }
    }
}

namespace {
// Returns a copy, so hooks may add components while the caller loops. Callers check removed()
// again, since an earlier hook may have removed a later entry.
std::vector<Component*> live_components(const GameObject& obj) {
    std::vector<Component*> out;
    for (const auto& c : obj.components())
        if (!c->removed()) out.push_back(c.get());
    return out;
}
} // namespace

// Which finger the game follows is settled as the backend hands each event over, so that what
// is drawn over the scene hears the same one finger as the scene.
void Engine::pointer_down(Vec2 world, PointerId id) {
    if (finger_ || !camera_.sees(world)) return;
    finger_ = id;
    finger_at_ = world;
    queue_pointer(PointerPhase::Down, world);
}

void Engine::pointer_move(Vec2 world, PointerId id) {
    if (!finger_ || *finger_ != id) return; // a mouse passing over the picture touches nothing
    finger_at_ = world;
    queue_pointer(PointerPhase::Move, world);
}

void Engine::pointer_up(PointerId id) {
    if (!finger_ || *finger_ != id) return;
    finger_.reset();
    // A release carries no position of its own, so it happens where the finger was last seen.
    queue_pointer(PointerPhase::Up, finger_at_);
}

// The Lost event lets go of whichever key holds a button, so no key name is needed.
void Engine::input_lost() {
    if (finger_) {
        finger_.reset();
        queue_pointer(PointerPhase::Up, finger_at_);
    }
    key_queue_.push_back({KeyEvent::Kind::Lost, {}});
}

void Engine::queue_pointer(PointerPhase phase, Vec2 at) {
    // The callers have already updated finger_, so a claimed press still makes its finger the
    // followed one, and its moves and release are offered to the claim as well.
    if (pointer_claim && pointer_claim(phase, at)) return;
    pointer_queue_.push_back({phase, at});
}

GameObject* Engine::pick(Vec2 at) const {
    GameObject* best = nullptr;
    int best_order = 0;
    float best_z = 0;
    for (GameObject* obj : world_.objects()) {
        if (obj->destroyed() || !obj->active()) continue;
        const BoxCollider* col = obj->get<BoxCollider>();
        if (!col || !col->enabled) continue;
        if (!col->contains({at.x, at.y, 0})) continue;
        // Sorting order outweighs depth: order 2 at z 5 beats order 1 at z 0, while between two
        // objects of order 2 the one at z 3 beats the one at z 5.
        const int order = sorting_order_of(*obj);
        const float z = obj->position().z;
        // In front: higher sorting order, then nearer the camera (smaller z), then later.
        if (!best || order > best_order || (order == best_order && z <= best_z)) {
            best = obj;
            best_order = order;
            best_z = z;
        }
    }
    return best;
}

// Replays the queued events in order, then the keys, then gives the held object its drag. A press
// and a move in one frame give no drag until the next frame; a press, move and release in one
// frame give press, drag, release.
void Engine::run_input() {
    std::vector<PointerEvent> events;
    // Swapped out, so events queued by a hook wait for the next frame.
    events.swap(pointer_queue_);
    bool pressed_now = false;
    bool moved = false; // the held pointer moved since the last drag was delivered
    for (const PointerEvent& e : events) {
        switch (e.phase) {
        case PointerPhase::Down: {
            pointer_ = e.at;
            pointer_down_ = true;
            pressed_now = true;
            moved = false;
            GameObject* hit = pick(e.at);
            if (hit && key_button_ && hit->get<TouchButton>()) hit = nullptr; // a key holds one
            // A press on empty ground still sets pointer_down_, but holds nothing.
            held_ = hit ? hit->id() : 0;
            if (!hit) break;
            const std::vector<Component*> pressed = live_components(*hit);
            // All are marked before the first press hook runs, so a component that such a hook
            // adds stays unmarked.
            for (Component* c : pressed)
                c->heard_press_ = true;
            for (Component* c : pressed)
                if (!c->removed())
                    guard("press on \"" + hit->name() + "\"", [c] { c->on_pointer_down(); });
            break;
        }
        case PointerPhase::Move:
            pointer_ = e.at;
            // A move counts as a drag only after a press; otherwise it just updates the pointer
            // position.
            moved = moved || pointer_down_;
            break;
        case PointerPhase::Up: {
            // Null when the press held nothing or the object has been destroyed since; the state
            // below is reset all the same.
            GameObject* obj = world_.by_id(held_);
            // The finger moved and lifted within one frame: the held object first follows it
            // to where it was lifted, as a drag of the next frame would have, so a part let go
            // over its place lands there rather than where the last frame left it.
            if (obj && moved) drag(*obj);
            moved = false;
            pointer_down_ = false;
            // Cleared after the last drag but before the release hooks, so held_object() is
            // already null inside them.
            held_ = 0;
            if (!obj) break;
            for (Component* c : live_components(*obj)) {
                if (!c->heard_press_) continue;
                c->heard_press_ = false;
                if (c->removed()) continue; // by a release step of this very release
                guard("release on \"" + obj->name() + "\"", [c] { c->on_pointer_up(); });
            }
            break;
        }
        }
    }
    // Keys come after the pointer events, so holds_touch_button() judges by this frame's presses
    // and releases.
    run_keys();
    // Sent even when the finger stands still, but not in the frame of the press.
    if (pointer_down_ && !pressed_now) {
        if (GameObject* obj = world_.by_id(held_)) drag(*obj);
    }
}

// Only components that heard the press hear its drags and its release: one that joined the
// object later (a part that becomes draggable under a finger already down) waits for a touch of
// its own, instead of leaping to the finger with no press behind it.
void Engine::drag(GameObject& obj) {
    for (Component* c : live_components(obj))
        if (!c->removed() && c->heard_press_)
            guard("drag of \"" + obj.name() + "\"", [c] { c->on_pointer_drag(); });
}

void Engine::key_down(std::string_view key) {
    key_queue_.push_back({KeyEvent::Kind::Down, std::string(key)});
}
void Engine::key_up(std::string_view key) {
    key_queue_.push_back({KeyEvent::Kind::Up, std::string(key)});
}

// Looks the ids up again, so a destroyed button no longer counts as held.
bool Engine::holds_touch_button() const {
    if (key_button_ && world_.by_id(key_button_)) return true;
    const GameObject* held = pointer_down_ ? world_.by_id(held_) : nullptr;
    return held && held->get<TouchButton>();
}

void Engine::run_keys() {
    std::vector<KeyEvent> events;
    events.swap(key_queue_);
    for (const KeyEvent& e : events) {
        // An empty name would match buttons whose own key is empty, and an empty key_held_ means
        // that no key is holding.
        if (e.kind != KeyEvent::Kind::Lost && e.key.empty()) continue;
        if (e.kind != KeyEvent::Kind::Down) {
            // Only the holding key's release counts: while "left" holds a button, letting go of
            // "up" does nothing. Lost passes for any holding key.
            if (key_held_.empty() || (e.kind == KeyEvent::Kind::Up && e.key != key_held_)) continue;
            GameObject* obj = world_.by_id(key_button_);
            // Reset before the release hooks, so they see the button as no longer held.
            key_held_.clear();
            key_button_ = 0;
            if (!obj) continue;
            for (Component* c : live_components(*obj))
                if (auto* b = component_cast<TouchButton>(c); b && !b->removed())
                    guard("key release on \"" + obj->name() + "\"", [b] { b->on_pointer_up(); });
            continue;
        }
        if (holds_touch_button()) continue;
        for (GameObject* obj : world_.objects()) {
            if (obj->destroyed() || !obj->active()) continue;
            auto* b = obj->get<TouchButton>();
            if (!b || b->key != e.key) continue;
            // Only a button a finger could reach: one waiting off screen ignores its key.
            const Vec3 at = obj->position();
            if (!camera_.sees({at.x, at.y})) continue;
            // Recorded before the press hook, so the hook sees its button as held. The first match
            // in creation order takes the key.
            key_held_ = e.key;
            key_button_ = obj->id();
            guard("key press on \"" + obj->name() + "\"", [b] { b->on_pointer_down(); });
            break;
        }
    }
}

// The list is collected before any hook runs, so objects and components that an update adds wait
// for a later frame.
void Engine::run_updates() {
    std::vector<Component*> all;
    for (GameObject* obj : world_.objects()) {
        if (obj->destroyed() || !obj->active()) continue;
        for (const auto& c : obj->components())
            if (c->started() && !c->removed()) all.push_back(c.get());
    }
    for (Component* c : all) {
        if (c->removed() || c->object().destroyed()) continue;
        // Unlike guard(), this pushes no step name, so a failed find made directly in an update is
        // reported under "(no step)".
        try {
            c->update();
        } catch (const Fault& f) {
            fault(f);
        }
    }
}

void Engine::run_schedule() {
    // The first function tells the scheduler whether an owner is still live and switched on; the
    // second runs sequence code as a guarded event, so a Fault in one does not stop the frame.
    scheduler_.resume_due(
        time_, frame_,
        [](const Component& c) {
            return !c.removed() && !c.object().destroyed() && c.object().active();
        },
        [this](const std::function<void()>& fn) { guard("sequence", fn); });
    std::vector<Scheduler::DueCall> due;
    // Due calls are moved to a local list first, so a step that asks for another delayed call does
    // not alter the list being walked.
    scheduler_.take_due_calls(time_, due);
    for (auto& call : due) {
        // Looked up by id, because an earlier call in this list may have destroyed the target; its
        // call is then dropped without a report.
        GameObject* target = world_.by_id(call.target);
        if (!target) continue;
        guard(call.step, [&] { call_step(*target, call.step); });
    }
}

void Engine::run_tweens() {
    std::vector<TweenCompletion> done;
    // Completions are collected and their steps run after the update, so a step may start or stop
    // tweens without disturbing it.
    tweens_.update(static_cast<float>(delta_time_), done);
    for (auto& d : done) {
        GameObject* target = world_.by_id(d.target);
        if (!target) continue;
        guard(d.step, [&] { call_step(*target, d.step); });
    }
}

// Animators wait in a list because the end of a clip can run game code that changes the objects
// being walked. Objects that are switched off are visited too, unlike in run_updates.
void Engine::run_media() {
    std::vector<SpriteAnimator*> animators;
    for (GameObject* obj : world_.objects()) {
        if (obj->destroyed()) continue;
        for (const auto& c : obj->components()) {
            if (c->removed()) continue;
            if (auto* a = component_cast<AudioSource>(c.get()))
                a->advance(delta_time_);
            else if (auto* p = component_cast<ParticleSystem>(c.get()))
                p->advance(delta_time_);
            else if (auto* s = component_cast<SpriteAnimator>(c.get()))
                animators.push_back(s);
        }
    }
    for (SpriteAnimator* a : animators) {
        if (a->removed() || a->object().destroyed()) continue;
        guard("clip end on \"" + a->object().name() + "\"", [&] { a->advance(delta_time_); });
    }
}

// Reports the moment of contact, not its duration or end. Triggers are tested against non-trigger
// colliders only, so two triggers never report each other.
void Engine::run_triggers() {
    std::vector<std::pair<GameObject*, const BoxCollider*>> triggers, bodies;
    for (GameObject* obj : world_.objects()) {
        if (obj->destroyed() || !obj->active()) continue;
        const BoxCollider* col = obj->get<BoxCollider>();
        if (!col || !col->enabled) continue;
        (col->trigger ? triggers : bodies).push_back({obj, col});
    }
    if (triggers.empty()) {
        // Forgotten contacts count as new: a body still inside when a trigger comes back on enters
        // it again.
        touching_.clear();
        return;
    }
    std::vector<std::pair<ObjectId, ObjectId>> now;
    std::vector<std::pair<GameObject*, GameObject*>> entered;
    for (auto [tobj, tcol] : triggers) {
        Vec2 tmin, tmax;
        tcol->world_bounds(tmin, tmax);
        for (auto [bobj, bcol] : bodies) {
            if (bobj == tobj) continue;
            Vec2 bmin, bmax;
            bcol->world_bounds(bmin, bmax);
            // Boxes that merely share an edge count as touching: a trigger spanning x 0 to 2 meets
            // a body spanning 2 to 4.
            if (bmin.x > tmax.x || bmax.x < tmin.x || bmin.y > tmax.y || bmax.y < tmin.y) continue;
            const auto key = std::make_pair(tobj->id(), bobj->id());
            now.push_back(key);
            // A pair that was already touching in the last frame is not reported again until it
            // has been apart for a frame.
            if (std::find(touching_.begin(), touching_.end(), key) == touching_.end())
                entered.push_back({tobj, bobj});
        }
    }
    // Stored before the hooks run, so a Fault in one does not make the same contact report again
    // next frame.
    touching_ = std::move(now);
    for (const auto& pair : entered) {
        GameObject* tobj = pair.first; // named: clang 14 cannot capture structured bindings
        GameObject* bobj = pair.second;
        for (Component* c : live_components(*tobj)) {
            if (c->removed() || bobj->destroyed()) continue;
            guard("trigger on \"" + tobj->name() + "\"", [&] { c->on_trigger_enter(*bobj); });
        }
    }
}

// ---------------------------------------------------------------- platform, log

Vec2 Engine::world_to_screen(Vec3 world) const {
    // View y runs downwards and screen y upwards, hence the flip: view (0.25, 0.25) on 1200 x 800
    // pixels gives (300, 600).
    const Vec2 v = camera_.world_to_view({world.x, world.y});
    return {v.x * screen_size_.x, (1 - v.y) * screen_size_.y};
}

void Engine::disable_under(GameObject& obj) {
    // Called once the object went off: it and every child that was on with it.
    for (const auto& c : obj.components())
        if (!c->removed()) {
            Component* comp = c.get();
            guard("disable of " + std::string(comp->type_name()) + " on \"" + obj.name() + "\"",
                  [comp] { comp->on_disable(); });
        }
    // A child that was already off by itself is skipped with everything below it, as its
    // components were not on.
    for (GameObject* child : obj.children())
        if (child->active_self() && !child->destroyed()) disable_under(*child);
}

// Observers hear the address even when the platform has no way to open it.
void Engine::open_url(std::string_view url) {
    for (auto* o : observers_)
        o->on_url(url);
    if (platform_.open_url) platform_.open_url(std::string(url));
}

void Engine::quit() {
    // Set before the calls, so quit_requested() is already true inside them.
    quit_requested_ = true;
    for (auto* o : observers_)
        o->on_quit();
    if (platform_.quit) platform_.quit();
}

// Needs min <= max. Every draw advances the shared generator, so an added call shifts the numbers
// later callers get from the same seed.
float Engine::random_range(float min, float max) {
    std::uniform_real_distribution<float> d(min, max);
    return d(rng_);
}

std::string_view to_string(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Info:
        break;
    }
    return "info";
}

void Engine::log(std::string_view line, LogLevel level) {
    // Trimmed in bulk, so the cost of shifting lines is rare: at 20001 lines the oldest 10000 go
    // and, with the new one, 10002 remain. Positions in log_lines() shift when that happens.
    if (log_.size() > 20000) log_.erase(log_.begin(), log_.begin() + 10000);
    log_.emplace_back(line);
    for (auto* o : observers_)
        o->on_log_entry(line, level);
}

// The notifying loops walk observers_ directly, so an observer must not be removed from inside one
// of its own callbacks.
void Engine::remove_observer(EngineObserver& o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &o), observers_.end());
}

void Engine::notify_sound(const AudioSource& src, bool play) {
    for (auto* o : observers_)
        o->on_sound(src.object(), src, play);
}

void Engine::notify_particles(const ParticleSystem& ps, bool play) {
    for (auto* o : observers_)
        o->on_particles(ps.object(), ps, play);
}

} // namespace lm
