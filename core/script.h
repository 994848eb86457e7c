#pragma once
// The base of the game's controllers and drag components: short helpers so a stage's code
// reads like its script. Every lookup is by exact name at the moment of use; a missing name
// stops the step (the engine logs it).
#include "core/hint_arrow.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"

#include <span>
#include <string>
#include <string_view>

namespace lm::game {

class Script : public Component {
  protected:
    GameObject& self() const { return object(); }
    GameObject& obj(std::string_view name) const { return engine().find(name); }

    // Sound cues and particle bursts, played and stopped by name. Playing restarts.
    void play(std::string_view cue_or_burst) const;
    void stop(std::string_view cue_or_burst) const;
    bool playing(std::string_view cue) const;

    // Sprites: show is white opaque, hide is (0, 0, 0, 0).
    void show(std::string_view name) const { set_color(name, kWhite); }
    void hide(std::string_view name) const { set_color(name, kHidden); }
    void set_color(std::string_view name, Color c) const;
    Color color(std::string_view name) const;
    void set_order(std::string_view name, int order) const;
    void set_sprite(std::string_view name, std::string_view sprite) const;

    // Tweens. Completion steps go to this component's own object with .then(self(), "step").
    TweenBuilder move(std::string_view name, Vec2 to) const { return engine().move(obj(name), to); }
    TweenBuilder move(GameObject& o, Vec2 to) const { return engine().move(o, to); }
    TweenBuilder move(std::string_view name, Vec3 to) const { return engine().move(obj(name), to); }
    TweenBuilder scale(std::string_view name, Vec2 to) const {
        return engine().scale(obj(name), to);
    }
    TweenBuilder rotate_z(std::string_view name, float deg) const {
        return engine().rotate_z(obj(name), deg);
    }
    void stop_tweens(std::string_view name) const { engine().stop_tweens(obj(name)); }
    // A part flies in: to `to` in `time` seconds, `delay` seconds from now, springing as it
    // lands; then this object's step `then` runs.
    void fly_in(std::string_view name, Vec2 to, std::string then, float delay = 0,
                float time = 1) const {
        move(name, to)
            .time(time)
            .delay(delay)
            .ease(ease::out_elastic)
            .then(self(), std::move(then));
    }

    // Touch buttons: a disabled one ignores presses.
    void enable_button(std::string_view name, bool on) const;
    // The rocking effect, added when a button comes into play.
    void rock(std::string_view name) const;
    // Enable and rock: the button may be pressed now.
    void ready(std::string_view name) const {
        enable_button(name, true);
        rock(name);
    }

    void invoke(std::string step, double seconds) const {
        engine().call_later(self(), std::move(step), seconds);
    }
    void run(Sequence seq) { engine().run(*this, std::move(seq)); }
    void log(std::string_view line) const { engine().log(line); }
    void load_scene(int index) const { engine().load_scene(index); }
    // The part may be dragged now: the hint arrow goes to `arrow` (over the part), then the
    // stage's drag component joins the part.
    template <class Drag>
    void allow_drag(std::string_view part, Vec2 arrow, float arrow_z = 0) const {
        down_arrow(engine(), arrow.x, arrow.y, arrow_z);
        obj(part).template add<Drag>();
    }
    void parent_to(std::string_view child, std::string_view parent) const {
        obj(child).set_parent(&obj(parent));
    }
};

// A script whose steps are listed in one table: static std::span<const Step> steps();
template <class T> class ScriptBehaviour : public Behaviour<T, Script> {
  public:
    std::string_view type_name() const override { return T::kType; }
};

} // namespace lm::game
