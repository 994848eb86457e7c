#pragma once
// The engine: one scene of objects, the frame loop and the systems that run in it.
//
// Order of one frame (Engine::frame):
//   1. a scene load asked for in the last frame happens: every object but the kept ones goes,
//      the new scene's objects are made and their components' awake hooks run;
//   2. start hooks of components that have not started yet;
//   3. input: queued pointer presses, moves and releases; then a drag event for the held object;
//      a release that follows moves of the same frame gets a drag event of its own first; the
//      drags and the release go to the components that heard the press;
//   4. per-frame update hooks;
//   5. timed sequences whose wait is over, then delayed calls that fall due;
//   6. tweens, then the completion steps of the tweens that finished; a tween advances from the
//      frame after the one that started it, so one of T s after D s started in frame F completes
//      in the first frame at or after F's time + D + T, whichever phase started it;
//   7. sprite animators (clip ends report here), sound and particle timers, trigger contacts;
//   8. end of frame: removed components and destroyed objects go.
// Time since start and the frame's duration are fixed for the whole frame.
#include "engine/camera.h"
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/platform_hooks.h"
#include "engine/render/material.h"
#include "engine/render/render_list.h"
#include "engine/schedule/scheduler.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

class AudioSource;
class ParticleSystem;

// How much a line of the debug log matters; the player never sees any of them.
enum class LogLevel { Info, Warning, Error };
std::string_view to_string(LogLevel level); // "info", "warning", "error"

// What the engine reports to the outside: traces, the mixer, the window.
class EngineObserver {
  public:
    virtual ~EngineObserver() = default;
    virtual void on_log(std::string_view) {}
    // Every line with its level; by default only the text goes on to on_log.
    virtual void on_log_entry(std::string_view text, LogLevel /*level*/) { on_log(text); }
    virtual void on_sound(const GameObject&, const AudioSource&, bool /*play*/) {}
    virtual void on_particles(const GameObject&, const ParticleSystem&, bool /*play*/) {}
    virtual void on_scene_requested(int /*index*/) {}
    virtual void on_scene_loaded(int /*index*/) {}
    virtual void on_url(std::string_view) {}
    virtual void on_quit() {}
    virtual void on_fault(std::string_view /*missing*/, std::string_view /*step*/) {}
};

class Engine {
  public:
    explicit Engine(Content& content);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- the frame ---
    void frame(double dt);
    double time() const { return time_; }             // since start, at this frame
    double delta_time() const { return delta_time_; } // this frame's duration
    std::uint64_t frame_count() const { return frame_; }

    // --- scenes ---
    // Asks for a scene by build index; it loads at the start of the next frame.
    void load_scene(int build_index);
    int scene_index() const { return scene_index_; }
    std::optional<int> pending_scene() const { return pending_scene_; }
    // Called instead of loading when a build index has no scene (missing = true) or its file is
    // bad (missing = false, error names the file, object and field).
    std::function<void(int index, bool missing, const std::string& error)> on_scene_unavailable;

    // --- objects ---
    World& world() { return world_; }
    const World& world() const { return world_; }
    GameObject& find(std::string_view name) const { return world_.find(name); }
    GameObject* try_find(std::string_view name) const { return world_.try_find(name); }
    void destroy(GameObject& obj) { world_.destroy(obj); }
    void keep_across_loads(GameObject& obj) { world_.keep_across_loads(obj); }

    // --- steps by name ---
    // Calls the step on every component of the object that has it. Returns how many ran.
    int call_step(GameObject& target, std::string_view step);
    // The same for a step that takes one string argument.
    int call_step(GameObject& target, std::string_view step, std::string_view argument);
    // Runs fn as one event: a Fault inside it is logged and the event ends there.
    void guard(std::string_view context, const std::function<void()>& fn);
    std::string current_step() const;

    // --- tweens, delayed calls, sequences ---
    TweenSystem& tweens() { return tweens_; }
    // A tween of one kind where only `axes` (axis::X | ...) move towards `to`.
    TweenBuilder tween(GameObject& obj, TweenKind kind, std::uint8_t axes, Vec3 to);
    TweenBuilder move(GameObject& obj, Vec2 to);  // x and y
    TweenBuilder move(GameObject& obj, Vec3 to);  // x, y and z
    TweenBuilder scale(GameObject& obj, Vec2 to); // x and y
    TweenBuilder rotate_z(GameObject& obj, float degrees);
    void stop_tweens(GameObject& obj) { tweens_.stop(obj); }
    void pause_tweens(GameObject& obj) { tweens_.pause(obj); }
    void resume_tweens(GameObject& obj) { tweens_.resume(obj); }
    void call_later(GameObject& target, std::string step, double seconds);
    void run(Component& owner, Sequence seq);

    // --- input ---
    // The game follows one finger, as a child's hand on a phone gives it: the first press at a
    // point the camera sees, until that finger lifts. Meanwhile the presses of other fingers
    // (or of the mouse) are ignored with all their moves and their release, and so is a press
    // off the view (on the bars beside the picture), which presses nothing. A held finger that
    // slides off the view stays held and its release still counts. `id` tells the pointers
    // apart: a backend gives each touch and the mouse its own number.
    using PointerId = std::int64_t;
    enum class PointerPhase { Down, Move, Up };
    void pointer_down(Vec2 world, PointerId id = 0);
    void pointer_move(Vec2 world, PointerId id = 0);
    void pointer_up(PointerId id = 0);
    // The window or page lost the pointer and the keyboard (sent to the background, another
    // window in front): the held finger lifts where it was and a key holding a touch button
    // lets go, since their own releases will not come (if they come, they are ignored).
    void input_lost();
    // Something drawn over the scene (an advert, the grown-up check) may take the finger's
    // events before the scene sees them: true keeps the event from the scene. It hears the one
    // finger only, at the moment the backend hands the event over.
    std::function<bool(PointerPhase, Vec2 world)> pointer_claim;
    void back_key_released() { back_queued_ = true; }
    // A key by name ("left", "up" ...) pressed or released: it presses and releases the touch
    // button bound to it, when that button stands in the view (as a finger would need it to).
    // One button is held at a time: a key while the pointer or another key holds a touch button
    // is ignored, and so is a pointer press on a touch button while a key holds one.
    void key_down(std::string_view key);
    void key_up(std::string_view key);
    bool back_released() const { return back_this_frame_; }
    Vec2 pointer() const { return pointer_; }
    bool pointer_held() const { return pointer_down_; }
    GameObject* held_object() const { return world_.by_id(held_); }
    GameObject* pick(Vec2 world) const; // topmost object with a collider under the point
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool on) { cursor_visible_ = on; }

    // --- camera, platform, content ---
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    // The scene's ground bands, top to bottom (its file's "ground").
    const std::vector<GroundBand>& ground() const { return ground_; }
    // Screen coordinates: pixels across the camera's view, from its bottom-left corner, y up.
    // The backend says how many pixels the view has (a headless run keeps 1200 x 800).
    void set_screen_size(Vec2 pixels) { screen_size_ = pixels; }
    Vec2 screen_size() const { return screen_size_; }
    Vec2 world_to_screen(Vec3 world) const;
    Vec2 pointer_screen() const { return world_to_screen({pointer_.x, pointer_.y, 0}); }
    Materials& materials() { return materials_; }
    const Materials& materials() const { return materials_; }
    PlatformHooks& platform() { return platform_; }
    Content& content() { return *content_; }
    void open_url(std::string_view url);
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // --- random numbers, log ---
    void seed(std::uint32_t s) { rng_.seed(s); }
    float random_range(float min, float max); // inclusive of both ends
    void log(std::string_view line, LogLevel level = LogLevel::Info);
    const std::vector<std::string>& log_lines() const { return log_; }

    void add_observer(EngineObserver& o) { observers_.push_back(&o); }
    void remove_observer(EngineObserver& o);
    const std::vector<EngineObserver*>& observers() const { return observers_; }

    // Engine internals used by components.
    void component_added(Component& c);
    void notify_sound(const AudioSource& src, bool play);
    void notify_particles(const ParticleSystem& ps, bool play);

  private:
    void do_load(int index);
    void run_starts();
    void run_input();
    void drag(GameObject& held); // one drag event to every live component of the held object
    void run_keys();
    bool holds_touch_button() const;
    void run_updates();
    void run_schedule();
    void run_tweens();
    void run_media();
    void run_triggers();
    void disable_under(GameObject& obj);
    int call_step_on(GameObject& target, std::string_view step, const std::string_view* argument);
    void fault(const Fault& f);
    void report_fault(const std::string& missing, const std::string& step);

    Content* content_;
    World world_;
    TweenSystem tweens_;
    Scheduler scheduler_;
    Camera camera_;
    std::vector<GroundBand> ground_;
    Vec2 screen_size_{1200, 800};
    Materials materials_;
    PlatformHooks platform_;
    std::vector<EngineObserver*> observers_;

    double time_ = 0;
    double delta_time_ = 0;
    std::uint64_t frame_ = 0;
    int scene_index_ = -1;
    std::optional<int> pending_scene_;
    bool quit_requested_ = false;

    std::vector<Component*> unstarted_;
    std::vector<Component*> awake_queue_;
    bool loading_ = false;
    std::vector<std::string> step_stack_;

    struct PointerEvent {
        PointerPhase phase;
        Vec2 at;
    };
    std::vector<PointerEvent> pointer_queue_;
    void queue_pointer(PointerPhase phase, Vec2 at);
    // The one finger as the backend's events have it so far (the frame's input phase catches
    // up with them later), and where it was last.
    std::optional<PointerId> finger_;
    Vec2 finger_at_;
    Vec2 pointer_;
    bool pointer_down_ = false;
    ObjectId held_ = 0;
    struct KeyEvent {
        enum class Kind { Down, Up, Lost } kind;
        std::string key;
    };
    std::vector<KeyEvent> key_queue_;
    std::string key_held_;    // the key that holds a touch button
    ObjectId key_button_ = 0; // the button it holds
    bool back_queued_ = false;
    bool back_this_frame_ = false;
    bool cursor_visible_ = true;

    std::vector<std::pair<ObjectId, ObjectId>> touching_; // trigger, other

    std::mt19937 rng_{12345};
    std::vector<std::string> log_;
};

} // namespace lm
