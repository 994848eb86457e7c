#pragma once
// What a player sees of a stage over time: the stage played through its play script in this
// process, with where each watched object stands at every frame and when each sound, burst and
// log line came, and a table of moves to hold it to.
//
// A move is written as the stage's behaviour states it: which object, when the step that
// starts it runs (the scene's start, a sound or burst starting, a log line, or the end of
// another move of the table, whose completion step starts this one), its delay, time (or
// speed), easing, loop and target. The easings are written out here from their standard
// equations, not taken from the engine, so a changed easing or time in the game shows as a
// part standing somewhere else at the start, middle or end of its move.
#include "app/options.h"
#include "app/session.h"
#include "engine/engine.h"
#include "platform/headless/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace lm::testing::timeline {

// --- the standard easing equations, progress 0..1 to eased 0..1 ---
inline constexpr double kPi = 3.14159265358979323846;
inline double linear(double u) { return u; }
inline double easeOutSine(double u) { return std::sin(u * kPi / 2); }
inline double easeInSine(double u) { return 1 - std::cos(u * kPi / 2); }
inline double easeOutElastic(double u) {
    if (u <= 0) return 0;
    if (u >= 1) return 1;
    const double period = 0.3;
    return std::pow(2, -10 * u) * std::sin((u - period / 4) * 2 * kPi / period) + 1;
}
inline double easeOutBounce(double u) {
    const double k = 7.5625;
    const auto arc = [k](double v, double top) { return k * v * v + top; };
    if (u < 1 / 2.75) return arc(u, 0);
    if (u < 2 / 2.75) return arc(u - 1.5 / 2.75, 0.75);
    if (u < 2.5 / 2.75) return arc(u - 2.25 / 2.75, 0.9375);
    return arc(u - 2.625 / 2.75, 0.984375);
}
inline double easeInBounce(double u) { return 1 - easeOutBounce(1 - u); }
using Ease = double (*)(double);

enum class Loop { None, Loop, PingPong };
// A target coordinate that the move leaves as it is (a move of x alone, say).
inline constexpr double kStays = std::numeric_limits<double>::quiet_NaN();
// What of the object moves: its world x and y, its local x and y, its angle about z (local,
// degrees), or its scale in x (and y) (local).
enum class Prop { World, Local, Angle, Scale };

// The moment the step that starts a move runs.
struct When {
    enum class Kind { SceneStart, Sound, Particle, Log, AfterMove } kind = Kind::SceneStart;
    std::string name; // the sound, burst, log text, or the move's `what`
    int nth = 1;      // its nth start (sounds, bursts, log lines)
    double later = 0; // a delayed call: this many seconds after that moment
    When plus(double seconds) const {
        When w = *this;
        w.later += seconds;
        return w;
    }
};
inline When scene_start() { return {}; }
inline When on_sound(std::string name, int nth = 1) {
    return {When::Kind::Sound, std::move(name), nth};
}
inline When on_burst(std::string name, int nth = 1) {
    return {When::Kind::Particle, std::move(name), nth};
}
inline When on_log(std::string text, int nth = 1) {
    return {When::Kind::Log, std::move(text), nth};
}
// When the named move of the table ends (its completion step starts the next).
inline When after(std::string what) { return {When::Kind::AfterMove, std::move(what), 1}; }

struct Move {
    std::string what; // names the move in messages and for after()
    std::string object;
    When when;
    double delay = 0;
    double time = 0; // seconds; 0 with a speed: distance / speed
    Ease ease = linear;
    double to_x = 0, to_y = 0; // the target; to_y unused for Angle and Scale
    Prop prop = Prop::World;
    Loop loop = Loop::None;
    std::optional<std::pair<double, double>> from; // none: where it stood before `when`
    double speed = 0;
    std::optional<When> until; // the move is superseded from this moment (the next press ...)
    // A step stops it this many seconds after it starts (a delayed call); after() follows that.
    std::optional<double> stopped_after;
};

// --- the play, recorded ---
struct Sample {
    bool present = false;
    double x = 0, y = 0;   // world
    double lx = 0, ly = 0; // local
    double angle = 0, scale = 0;
};

struct Played {
    int status = -1;
    std::string message;
    double dt = 1.0 / 60;
    std::vector<double> t;                              // the game time at the start of each frame
    std::map<std::string, std::vector<Sample>> samples; // per watched object, after each frame
    struct Event {
        std::size_t frame;
        When::Kind kind;
        std::string name;
    };
    std::vector<Event> events;
    std::optional<std::size_t> scene_start;
    std::optional<std::size_t> scene_end; // the frame the next scene loaded in
};

class Recorder : public EngineObserver {
  public:
    Recorder(const Engine& engine, Played& played) : engine_(engine), played_(played) {}
    void on_sound(const GameObject& o, const AudioSource&, bool play) override {
        if (play) add(When::Kind::Sound, o.name());
    }
    void on_particles(const GameObject& o, const ParticleSystem&, bool play) override {
        if (play) add(When::Kind::Particle, o.name());
    }
    void on_log(std::string_view text) override { add(When::Kind::Log, std::string(text)); }
    void on_scene_loaded(int) override {
        if (!played_.scene_start)
            played_.scene_start = engine_.frame_count();
        else if (!played_.scene_end)
            played_.scene_end = engine_.frame_count();
    }

  private:
    void add(When::Kind kind, std::string name) {
        played_.events.push_back({engine_.frame_count(), kind, std::move(name)});
    }
    const Engine& engine_;
    Played& played_;
};

// Plays stage `scene` from its first frame through the script file, at 60 frames a second.
inline Played play(int scene, const std::string& script_file,
                   const std::vector<std::string>& watched) {
    Played played;
    app::Options options;
    options.scene = scene;
    options.script_file = script_file;
    app::Session session(options, LM_ASSET_DIR);
    if (session.open() != 0) return played;
    Engine& engine = session.engine();
    engine.platform().open_url = [](const std::string&) {};
    Recorder recorder(engine, played);
    engine.add_observer(recorder);
    engine.load_scene(session.first_scene());
    headless::RunOptions run = session.run_options();
    run.after_frame = [&](Engine& e) {
        played.dt = e.delta_time();
        played.t.push_back(e.time() - e.delta_time());
        for (const std::string& name : watched) {
            Sample s;
            if (const GameObject* o = e.try_find(name)) {
                const Vec3 w = o->position(), l = o->local_position();
                s = {true, w.x, w.y, l.x, l.y, o->local_rotation().z, o->local_scale().x};
            }
            played.samples[name].push_back(s);
        }
    };
    const headless::RunResult result = headless::run(engine, run, session.trace());
    engine.remove_observer(recorder);
    played.status = result.status;
    played.message = result.message;
    return played;
}

// --- holding the play to the table ---
class Checker {
  public:
    Checker(const Played& played, const std::vector<Move>& moves)
        : played_(played), moves_(moves) {}

    // Every move: at its start, along it and at its end (for a looping move, along its first
    // swings), the object stands where the move puts it, within a frame of time either way.
    void check_all() {
        for (const Move& m : moves_) {
            SCOPED_TRACE(m.what);
            check(m);
        }
    }

  private:
    static constexpr double kSlack = 1e-6;

    std::optional<std::size_t> frame_of(const When& w, std::vector<std::string>& seen) const {
        switch (w.kind) {
        case When::Kind::SceneStart:
            return played_.scene_start;
        case When::Kind::AfterMove: {
            if (std::find(seen.begin(), seen.end(), w.name) != seen.end()) return std::nullopt;
            seen.push_back(w.name);
            const Move* before = find_move(w.name);
            if (!before) return std::nullopt;
            auto start = frame_of(before->when, seen);
            if (!start) return std::nullopt;
            if (before->when.later > 0 && *start < played_.t.size())
                start = first_frame_from(played_.t[*start] + before->when.later);
            const auto base = start_values(*before, *start);
            if (!base) return std::nullopt;
            // The completion step runs in the first frame at or after the move's end, and a
            // delayed call in the first frame at or after its time.
            if (before->stopped_after)
                return first_frame_from(played_.t[*start] + *before->stopped_after);
            return first_frame_from(played_.t[*start] + before->delay + duration(*before, *base));
        }
        default: {
            int n = 0;
            for (const auto& e : played_.events)
                if (e.kind == w.kind && e.name == w.name && ++n == w.nth) return e.frame;
            return std::nullopt;
        }
        }
    }
    std::optional<std::size_t> frame_of(const When& w) const {
        std::vector<std::string> seen;
        const auto f = frame_of(w, seen);
        // A delayed call falls due in the first frame at or after its time.
        if (!f || w.later <= 0 || *f >= played_.t.size()) return f;
        return first_frame_from(played_.t[*f] + w.later);
    }

    const Move* find_move(const std::string& what) const {
        for (const Move& m : moves_)
            if (m.what == what) return &m;
        return nullptr;
    }

    std::size_t first_frame_from(double time) const {
        std::size_t f = 0;
        while (f < played_.t.size() && played_.t[f] + kSlack < time)
            ++f;
        return f;
    }

    static std::pair<double, double> value(const Move& m, const Sample& s) {
        switch (m.prop) {
        case Prop::World:
            return {s.x, s.y};
        case Prop::Local:
            return {s.lx, s.ly};
        case Prop::Angle:
            return {s.angle, 0};
        case Prop::Scale:
            return {s.scale, 0};
        }
        return {0, 0};
    }

    // Where the move starts from: as written, else where the object stands at the end of the
    // frame that starts it (a move advances from the next frame on).
    std::optional<std::pair<double, double>> start_values(const Move& m, std::size_t start) const {
        if (m.from) return m.from;
        const auto it = played_.samples.find(m.object);
        if (it == played_.samples.end() || start >= it->second.size()) return {};
        const Sample& s = it->second[start];
        if (!s.present) return {};
        return value(m, s);
    }

    static double duration(const Move& m, std::pair<double, double> from) {
        if (m.speed <= 0) return m.time;
        const bool plane = m.prop == Prop::World || m.prop == Prop::Local;
        const double dx = std::isnan(m.to_x) ? 0 : m.to_x - from.first,
                     dy = !plane || std::isnan(m.to_y) ? 0 : m.to_y - from.second;
        return std::hypot(dx, dy) / m.speed;
    }

    // The eased share of the way at `run` seconds into the move (after its delay).
    static double share(const Move& m, double run, double time) {
        if (run <= 0) return m.ease(0);
        if (time <= 0) return 1;
        double phase = run / time;
        if (m.loop == Loop::None) return phase >= 1 ? 1 : m.ease(phase);
        if (m.loop == Loop::Loop) return m.ease(phase - std::floor(phase));
        phase = std::fmod(phase, 2.0);
        return m.ease(phase > 1 ? 2 - phase : phase);
    }

    void check(const Move& m) {
        const auto start = frame_of(m.when);
        ASSERT_TRUE(start) << "its start never came (" << m.when.name << ")";
        ASSERT_LT(*start, played_.t.size());
        auto from = start_values(m, *start);
        ASSERT_TRUE(from) << "\"" << m.object << "\" is not there before its move";
        const double time = duration(m, *from);
        const double to_x = std::isnan(m.to_x) ? from->first : m.to_x,
                     to_y = std::isnan(m.to_y) ? from->second : m.to_y;
        // A move that starts where it should end shows nothing: it began before its time.
        if (m.loop == Loop::None) {
            ASSERT_GT(std::hypot(to_x - from->first, std::isnan(m.to_y) ? 0 : to_y - from->second),
                      1e-3)
                << "\"" << m.object << "\" already stands at its target when its move starts";
        }
        std::optional<std::size_t> until;
        if (m.until) {
            until = frame_of(*m.until);
            ASSERT_TRUE(until) << "the moment that ends it never came (" << m.until->name << ")";
        }
        std::vector<double> phases = {0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1};
        if (m.loop == Loop::PingPong) phases = {0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3};
        // A loop jumps back at each whole turn: its moments stay clear of them.
        if (m.loop == Loop::Loop) phases = {0.1, 0.25, 0.4, 0.5, 0.75, 1.25, 1.5, 2.5};
        if (m.delay > 0) phases.insert(phases.begin(), -0.5 * m.delay / std::max(time, 1e-9));
        const auto& samples = played_.samples.at(m.object);
        const std::size_t last =
            std::min(samples.size(), played_.scene_end.value_or(samples.size()));
        int checked = 0;
        // The end must be seen, unless the play has left the scene or cut the move short
        // (a held button let go) before it.
        const std::size_t end = nearest_frame(played_.t[*start] + m.delay + time);
        bool end_checked = m.loop != Loop::None || end >= last || (until && end >= *until);
        const double t0 = played_.t[*start];
        for (double p : phases) {
            const std::size_t g = nearest_frame(t0 + m.delay + p * time);
            if (g >= last || (until && g >= *until)) continue;
            if (m.stopped_after && played_.t[g] >= t0 + *m.stopped_after - kSlack) continue;
            ASSERT_TRUE(samples[g].present)
                << "\"" << m.object << "\" is gone at t " << played_.t[g];
            // Within one frame of time either way: how a frame rounds a step's time is the
            // engine's; where the part is along the move is the stage's.
            double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
            const double elapsed = played_.t[g] - t0;
            for (int k = -4; k <= 4; ++k) {
                const double run = elapsed + k * played_.dt / 4 - m.delay;
                const double s = share(m, run, time);
                const double v[2] = {from->first + (to_x - from->first) * s,
                                     from->second + (to_y - from->second) * s};
                for (int a = 0; a < 2; ++a) {
                    lo[a] = std::min(lo[a], v[a]);
                    hi[a] = std::max(hi[a], v[a]);
                }
            }
            const auto got = value(m, samples[g]);
            const double tol = m.prop == Prop::Angle ? 0.05 : 2e-3;
            const double seen[2] = {got.first, got.second};
            const int axes = (m.prop == Prop::World || m.prop == Prop::Local) ? 2 : 1;
            for (int a = 0; a < axes; ++a) {
                std::ostringstream want;
                want << lo[a];
                if (hi[a] - lo[a] > 1e-9) want << " to " << hi[a];
                EXPECT_TRUE(seen[a] >= lo[a] - tol && seen[a] <= hi[a] + tol)
                    << "\"" << m.object << "\" "
                    << (axes == 1 ? ""
                        : a       ? "y "
                                  : "x ")
                    << "at " << p << " of its move (t " << played_.t[g] << "): " << seen[a]
                    << ", the move puts it at " << want.str();
            }
            ++checked;
            if (p == 1) end_checked = true;
        }
        EXPECT_GE(checked, 3) << "too few moments of it were seen before it was superseded";
        EXPECT_TRUE(end_checked) << "its end was not seen";
    }

    std::size_t nearest_frame(double time) const {
        std::size_t best = 0;
        double gap = 1e30;
        for (std::size_t f = 0; f < played_.t.size(); ++f)
            if (std::abs(played_.t[f] - time) < gap) {
                gap = std::abs(played_.t[f] - time);
                best = f;
            }
        return best;
    }

    const Played& played_;
    const std::vector<Move>& moves_;
};

// Plays the stage's own play script (its test folder's data/play.txt) and holds it to `moves`.
inline void hold_play_to(int scene, const std::vector<Move>& moves) {
    std::vector<std::string> watched;
    for (const Move& m : moves)
        if (std::find(watched.begin(), watched.end(), m.object) == watched.end())
            watched.push_back(m.object);
    const Played played = play(scene, LM_TEST_DATA_DIR "/play.txt", watched);
    ASSERT_EQ(played.status, 0) << played.message;
    Checker(played, moves).check_all();
}

} // namespace lm::testing::timeline
