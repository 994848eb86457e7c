#include "platform/headless/runner.h"

namespace lm::headless {

namespace {

constexpr double kSlack = 1e-9;

class Player {
  public:
    Player(Engine& e, const std::vector<Command>& script, std::string name, Trace* trace, int fps)
        : engine_(e), script_(script), name_(std::move(name)), trace_(trace), fps_(fps) {}

    bool done() const {
        return next_ >= script_.size() && !release_next_ && glide_left_ == 0 &&
               engine_.time() + kSlack >= wait_until_;
    }
    const std::string& error() const { return error_; }

    // Feeds this frame's input; false when a command cannot run.
    bool feed() {
        if (release_next_) {
            engine_.pointer_up();
            release_next_ = false;
            return true; // a tap's release takes its own frame
        }
        if (glide_left_ > 0) {
            glide_step();
            return true;
        }
        while (next_ < script_.size()) {
            if (engine_.time() + kSlack < wait_until_) return true;
            const Command& c = script_[next_++];
            if (!execute(c)) return false;
            if (c.kind == Command::Kind::Wait || c.kind == Command::Kind::Tap ||
                c.kind == Command::Kind::TapOn || c.kind == Command::Kind::Glide)
                return true;
        }
        return true;
    }

  private:
    // Moves the held pointer one frame's step along the glide; the last step lands exactly on
    // the target, so a point on a zone's edge stays on it.
    void glide_step() {
        --glide_left_;
        if (glide_left_ == 0) {
            finger_ = glide_to_;
        } else {
            const float k = static_cast<float>(glide_total_ - glide_left_) / glide_total_;
            finger_ = {glide_from_.x + (glide_to_.x - glide_from_.x) * k,
                       glide_from_.y + (glide_to_.y - glide_from_.y) * k};
        }
        engine_.pointer_move(finger_);
    }

    void put_finger(Vec2 at) {
        finger_ = at;
        engine_.pointer_down(at);
    }

    bool object_point(const Command& c, Vec2& at) {
        const GameObject* obj = engine_.try_find(c.name);
        if (!obj) {
            error_ = name_ + ":" + std::to_string(c.line) + ": no object named " +
                     quote_token(c.name) + " when the line ran";
            return false;
        }
        const Vec3 p = obj->position();
        at = {p.x, p.y};
        return true;
    }

    bool execute(const Command& c) {
        using K = Command::Kind;
        Vec2 at{c.x, c.y};
        switch (c.kind) {
        case K::Wait:
            wait_until_ = engine_.time() + c.seconds;
            break;
        case K::Press:
            put_finger(at);
            break;
        case K::Move:
            finger_ = at;
            engine_.pointer_move(at);
            break;
        case K::Release:
            engine_.pointer_up();
            break;
        case K::Tap:
            put_finger(at);
            release_next_ = true;
            break;
        case K::PressOn:
            if (!object_point(c, at)) return false;
            put_finger(at);
            break;
        case K::TapOn:
            if (!object_point(c, at)) return false;
            put_finger(at);
            release_next_ = true;
            break;
        case K::Glide: {
            // From where the finger is now, also when it went down in this very frame (the
            // engine has not seen that press yet).
            glide_from_ = finger_;
            glide_to_ = at;
            // c.seconds is at most an hour (the script parser checks), so this fits an int.
            const int steps = std::max(1, static_cast<int>(c.seconds * fps_ + 0.5));
            glide_total_ = steps;
            glide_left_ = steps;
            glide_step(); // the first step moves in this very frame
            break;
        }
        case K::Back:
            engine_.back_key_released();
            break;
        case K::KeyDown:
            engine_.key_down(c.name);
            break;
        case K::KeyUp:
            engine_.key_up(c.name);
            break;
        case K::Dump:
            if (trace_) trace_->dump(c.name);
            break;
        }
        return true;
    }

    Engine& engine_;
    const std::vector<Command>& script_;
    std::string name_;
    Trace* trace_;
    int fps_;
    std::size_t next_ = 0;
    double wait_until_ = 0;
    bool release_next_ = false;
    Vec2 finger_, glide_from_, glide_to_;
    int glide_total_ = 0, glide_left_ = 0;
    std::string error_;
};

} // namespace

RunResult run(Engine& engine, const RunOptions& options, Trace* trace) {
    RunResult result;
    bool stop = false;
    engine.on_scene_unavailable = [&](int index, bool missing, const std::string& error) {
        // Every build index the game asks for has a scene: one without a file is bad content,
        // like a file that cannot be read.
        stop = true;
        result.end = RunResult::End::BadContent;
        result.status = 3;
        result.message = missing ? "scene " + std::to_string(index) +
                                       " is asked for, but scenes/index.json names no file for it"
                                 : error;
    };
    static const std::vector<Command> kNoScript;
    Player player(engine, options.script ? *options.script : kNoScript,
                  options.script_name.empty() ? "script" : options.script_name, trace, options.fps);
    const double dt = 1.0 / options.fps;
    const double limit = options.seconds                          ? *options.seconds
                         : (options.script || options.until_quit) ? 1e300
                                                                  : 30.0;
    while (!stop) {
        if (engine.time() + kSlack >= limit) break;
        if (!player.feed()) {
            result.end = RunResult::End::ScriptFailed;
            result.status = 2;
            result.message = player.error();
            break;
        }
        if (options.before_frame) options.before_frame(engine);
        engine.frame(dt);
        if (options.after_frame) options.after_frame(engine);
        ++result.frames;
        if (engine.quit_requested()) {
            result.end = RunResult::End::Quit;
            break;
        }
        if (options.script && player.done()) break;
    }
    engine.on_scene_unavailable = nullptr;
    return result;
}

} // namespace lm::headless
