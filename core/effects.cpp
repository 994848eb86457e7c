/*
 * Standing motions and simple reactions for scene objects. The looping ones hand a tween or an
 * endless coroutine to the engine and need no update of their own, while the scrolling ones work
 * out a position or texture offset each frame. Drag and the turning wheel record how the finger
 * relates to the object on the press, and the drag events rely on that value. The trigger script
 * looks up the name of what entered in a fixed table and plays the bursts listed for it.
 */
#include "core/effects.h"

#include "engine/content/fields.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/sprite.h"

#include <array>
#include <cmath>
#include <sstream>

namespace lm::game {

void DownArrowEffect::start() {
    // The low end is worked out from the position at this moment, so the object must stand in its
    // place before the effect starts.
    const Vec3 p = object().position();
    engine().move(object(), Vec3{p.x, p.y - 0.2f, -3}).time(0.5f).ease(ease::out_sine).ping_pong();
}

void LeftArrowEffect::start() {
    const Vec3 p = object().position();
    // The target depth is 0 whatever p.z is, so an object at another depth drifts in z as it
    // sways.
    engine().move(object(), Vec3{p.x + 0.2f, p.y, 0}).time(0.5f).ease(ease::out_sine).ping_pong();
}

void ArrowEffect::start() {
    engine()
        .tween(object(), TweenKind::Scale, axis::X, {0.98f, 1, 1})
        .speed(0.1f)
        .ease(ease::linear)
        .ping_pong();
}

// A button resting at 0 is first set to 5, then swings the 10 degrees to -5 in about 0.22 s each
// way.
void ButtonEffect::rock() {
    Vec3 r = object().local_rotation();
    r.z += 5;
    object().set_local_rotation(r);
    engine().rotate_z(object(), -5).speed(45).ease(ease::linear).ping_pong();
}

Vec3 pointer_world(const Engine& e) {
    const Vec2 p = e.pointer();
    return {p.x, p.y, 0};
}

std::string needs_a_collider(bool has_collider) {
    return has_collider ? "" : "the finger moves the object through its collider: it needs one";
}

std::string Drag::content_problem(std::string_view, bool has_collider) const {
    return needs_a_collider(has_collider);
}

// Keeping the gap stops the object from jumping to the finger: pressed at (2, 1), an object at (3,
// 1) keeps (1, 0), and a drag to (4, 4) puts it at (5, 4).
void Drag::on_pointer_down() { offset = object().position() - pointer_world(engine()); }

void Drag::on_pointer_drag() {
    const Vec3 p = pointer_world(engine()) + offset;
    // The offset also carries the object's old z, so depth is set to 0 outright.
    object().set_position({p.x, p.y, 0});
}

void Drag::on_pointer_up() { engine().set_cursor_visible(true); }

} // namespace lm::game

// ---------------------------------------------------------------- scene effects

namespace lm::game {

namespace {

constexpr float kDeg = 57.29578f; // degrees in a radian, as the wheel's angles are written

// The picture the object shows, in white with the given alpha.
void set_white(GameObject& obj, float alpha) {
    const Color c{1, 1, 1, alpha};
    // Sprite takes precedence; an object without one must have a SpriteRenderer.
    if (auto* s = obj.get<Sprite>()) {
        s->color = c;
        return;
    }
    obj.require<SpriteRenderer>().color = c;
}

// t wrapped into [0, length), as a repeating texture or tile counts it.
float repeat(float t, float length) {
    // Floor rounds down for negative t too, so -0.25 with length 1 gives 0.75. The length must be
    // above zero.
    const float r = t - std::floor(t / length) * length;
    // A tiny negative t can round up to exactly length, which lies outside the range.
    return r >= length ? 0 : r;
}

void play_once(Engine& engine, std::string_view burst) {
    ParticleSystem& p = engine.find(burst).require<ParticleSystem>();
    // A burst still running is left alone rather than restarted.
    if (!p.is_playing()) p.play();
}

// The crack bursts, by the name of the crack that hit: each played only if it is not playing.
struct CrackBursts {
    std::string_view crack;
    std::array<std::string_view, 3> bursts;
};
// Rows with fewer than three bursts leave the other names empty, and on_trigger_enter stops at the
// first empty one.
constexpr CrackBursts kCracks[] = {
    {"crack1", {"crackParticle1", "crackParticle2"}},
    {"crack2", {"crackParticle3", "crackParticle4", "crackParticle5"}},
    {"crack3", {"crackParticle6"}},
    {"crack4", {"crackParticle7", "crackParticle8"}},
    {"crack5", {"crackParticle9"}},
    {"crack6", {"crackParticle10", "crackParticle11", "crackParticle12"}},
    {"crack7", {"crackParticle13", "crackParticle14"}},
    {"crack8", {"crackParticle15"}},
    {"crack9", {"crackParticle16"}},
    {"crack10", {"crackParticle17", "crackParticle18"}},
    {"crack11", {"crackParticle19", "crackParticle20"}},
};

} // namespace

void ScaleBtnEffect::start() {
    engine().scale(object(), {1.1f, 1.1f}).time(0.5f).ease(ease::out_elastic).ping_pong();
}

void BlinkEffect::start() { engine().run(*this, blink()); }

// The loop has no end of its own; each wait hands control back to the engine between changes.
Sequence BlinkEffect::blink() {
    for (;;) {
        set_white(object(), 0);
        time = engine().random_range(0, 1);
        co_await wait(time);
        set_white(object(), 1);
        time = engine().random_range(0, 1);
        co_await wait(time);
    }
}

void ReadyEffect::start() { engine().run(*this, flash()); }

Sequence ReadyEffect::flash() {
    for (;;) {
        // Waiting first leaves the scene's own colour in place for the first 0.2 s.
        co_await wait(0.2);
        set_white(object(), 1);
        co_await wait(0.2);
        set_white(object(), 0);
    }
}

void LoopRotate::start() {
    // From angle 0 this is three whole turns in 24 s, so the repeat starts again at the same
    // orientation without a visible jump.
    engine().rotate_z(object(), -1080).speed(45).ease(ease::linear).repeat();
}

void Rotation::start() {
    Vec3 r = object().local_rotation();
    r.z += 5;
    object().set_local_rotation(r);
    // From 5 to -15000 degrees at 20 a second takes about 750 s; nothing loops it, so it then
    // stops.
    engine().rotate_z(object(), -15000).speed(20).ease(ease::linear);
}

void RotateAxix::configure(const FieldReader& f) { baseAngle = f.number("baseAngle", baseAngle); }

std::string RotateAxix::content_problem(std::string_view, bool has_collider) const {
    return needs_a_collider(has_collider);
}

float RotateAxix::pointer_angle() const {
    const Vec2 centre = engine().world_to_screen(object().position());
    const Vec2 p = engine().pointer_screen();
    return std::atan2(p.y - centre.y, p.x - centre.x) * kDeg;
}

void RotateAxix::on_pointer_down() {
    engine().log("123");
    const Affine m = object().local_to_world();
    // With the pointer at 50 degrees and the wheel at 20, this keeps 30; dragging to 80 then turns
    // the wheel to 50. Any configured value is overwritten here.
    baseAngle = pointer_angle() - std::atan2(m.b, m.a) * kDeg; // less the right axis's angle
}

void RotateAxix::on_pointer_drag() {
    const float world = pointer_angle() - baseAngle;
    Vec3 r = object().local_rotation();
    // The wanted angle is in world terms, so the parent's turn comes off: world 50 under a parent
    // at 10 is local 40.
    r.z = world - (object().parent() ? object().parent()->rotation_z() : 0);
    object().set_local_rotation(r);
}

void bgScrollling::configure(const FieldReader& f) { speed = f.number("speed", speed); }

void bgScrollling::start() {
    material_ = std::string(material_of(object()));
    // Must be read before the first update overwrites the offset, since on_disable puts this value
    // back.
    savedOffset = engine().materials().shared(material_).main_texture_offset;
    for (std::string_view name : {"collision", "partical1"}) {
        ParticleSystem& p = engine().find(name).require<ParticleSystem>();
        p.order = 50;
        p.play();
    }
}

void bgScrollling::update() {
    // One texture width is 1, so the offset wraps there: speed 0.25 at 5 s gives 1.25, wrapped to
    // 0.25.
    const float x = repeat(static_cast<float>(engine().time()) * speed, 1);
    std::ostringstream line;
    line << "X1 :" << x;
    engine().log(line.str());
    engine().materials().shared(material_).main_texture_offset = {x, 0};
}

void bgScrollling::on_disable() {
    if (!started()) return; // nothing taken yet
    engine().materials().shared(material_).main_texture_offset = savedOffset;
}

void ScrollScript::configure(const FieldReader& f) {
    speed = f.vec2("speed", speed);
    direction = f.vec2("direction", direction);
}

void ScrollScript::update() {
    const float dt = static_cast<float>(engine().delta_time());
    const Vec2 v{speed.x * direction.x * dt, speed.y * direction.y * dt};
    // In the object's own axes: turned with it, not stretched by its scale.
    const float a = object().rotation_z() / kDeg;
    // Rotates the step by the object's angle: at 90 degrees the default velocity (-3, 0) becomes
    // (0, -3), straight down.
    const Vec3 p = object().position();
    object().set_position({p.x + v.x * std::cos(a) - v.y * std::sin(a),
                           p.y + v.x * std::sin(a) + v.y * std::cos(a), p.z});
}

void Done_BGScroller::configure(const FieldReader& f) {
    scrollSpeed = f.number("scrollSpeed", scrollSpeed);
    tileSizeZ = f.number("tileSizeZ", tileSizeZ);
}

void Done_BGScroller::start() { startPosition = object().position(); }

void Done_BGScroller::update() {
    // A tile of no length has nowhere to go: the object stays where it started.
    const float shift =
        tileSizeZ > 0 ? repeat(static_cast<float>(engine().time()) * scrollSpeed, tileSizeZ) : 0;
    // Measured from the start position each frame, so no error builds up. With tiles of 10 and
    // speed 2, 6 s gives 12, wrapped to 2 units left of the start.
    object().set_position({startPosition.x - shift, startPosition.y, startPosition.z});
}

void CollisionScript::on_trigger_enter(GameObject& other) {
    engine().log("Trigger " + object().name());
    engine().log("Trigger " + other.name());
    engine().destroy(other);
    for (const CrackBursts& c : kCracks) {
        if (c.crack != other.name()) continue;
        if (c.crack == "crack1") engine().log("crack1*******");
        for (std::size_t i = 0; i < c.bursts.size() && !c.bursts[i].empty(); ++i) {
            play_once(engine(), c.bursts[i]);
            if (i == 0 && c.crack == "crack2") engine().log("crack2");
        }
        return;
    }
}

} // namespace lm::game
