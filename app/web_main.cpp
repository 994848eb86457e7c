// little-mason in a browser page: the same session, scenes and overlays as the window. The
// page's script drives the frames, one per animation frame (see platform/web/page.h); this
// only wires the game to it.
#include "app/options.h"
#include "app/overlays.h"
#include "app/session.h"
#include "engine/render/render_list.h"
#include "engine/render/view.h"
#include "frontend/url_open.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/page.h"
#include "platform/web/page_sound.h"
#include "platform/web/trace_out.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lm::app {

namespace {

// In seconds. The game falls behind the real clock after a long stall instead of catching up.
constexpr double kLongestFrame = 0.1; // a stalled tab must not throw the game ahead
constexpr const char* kAssets = "/assets";

// The page's address may choose where to start (?scene=4) and the seed (?seed=7); anything
// else in it is ignored, and a bad value is reported and left out.
Options page_options() {
    Options options;
    for (const char* name : {"scene", "seed"}) {
        const std::string value = web::query(name);
        if (value.empty()) continue;
        std::string error;
        // Each name goes through the command line's parser alone, so the page has the same ranges:
        // ?scene=12 is reported and the default start is kept.
        const auto parsed = parse_options({std::string("--") + name, value}, error);
        if (!parsed) {
            std::fprintf(stderr, "little-mason: ?%s=%s left out: %s\n", name, value.c_str(),
                         error.c_str());
            continue;
        }
        if (parsed->scene) options.scene = parsed->scene;
        // The name has to be tested because parsed->seed holds the default even when only the
        // scene was parsed. The scene is optional and shows by itself whether it was given.
        if (std::string(name) == "seed") options.seed = parsed->seed;
    }
    options.prefs_file = ""; // the page's own storage holds the preferences
    return options;
}

// Joins one Session to the page. start() must succeed before frame() or back() is called, since it
// creates the overlays they use. Once end() has set over_, frames and input are ignored for good,
// while time, locate and to_canvas still answer.
class WebGame {
  public:
    WebGame() : session_(options_, kAssets), sound_(session_.content()) {
        session_.content().set_pictures_on_disk(false); // the browser loads them beside the page
    }

    // The order matters: the page's hooks replace those the Session's constructor installed, and
    // Overlays must come after them because it takes open_url as the opener behind its check. The
    // trace is attached before open() so that it is already observing while the kept objects are
    // built.
    bool start() {
        Engine& engine = session_.engine();
        PlatformHooks& p = engine.platform();
        p.read_int_pref = [](std::string_view key) { return web::stored_int(key); };
        p.open_url = [&engine](const std::string& url) {
            if (!game::may_open_url(url)) {
                engine.log("refused to open \"" + url +
                               "\": only https, http and market addresses are opened",
                           LogLevel::Warning);
                return;
            }
            web::open_in_new_tab(url);
        };
        p.set_fullscreen = [](bool on) { web::want_fullscreen(on); };
        // Only a landscape request is passed on; a request for portrait leaves the page as it is.
        p.set_orientation = [](Orientation o) {
            if (o != Orientation::Portrait) web::want_landscape();
        };
        // Nothing to do at this point: frame() asks the engine for quit_requested() after each
        // step and ends the game there.
        p.quit = [] {};
        if (web::trace_wanted()) {
            trace_ = std::make_unique<web::PageTraceStream>();
            session_.trace_to(*trace_);
        }
        // open() has already printed the reason, so only the failure is passed on.
        if (session_.open() != 0) return false;
        overlays_ = std::make_unique<Overlays>(engine, session_.ads());
        engine.add_observer(sound_);
        // Set before the first load_scene, so a first scene that cannot be shown is reported like
        // a later one.
        engine.on_scene_unavailable = [this](int index, bool missing, const std::string& error) {
            if (missing)
                std::printf("little-mason: scene %d is not built yet\n", index);
            else
                std::fprintf(stderr, "little-mason: %s\n", error.c_str());
            end(missing ? web::Ending::NotBuiltYet : web::Ending::Broken);
        };
        // Taken after open(), because prepare() fills in before_frame, which drives the ads and
        // starts the kept music. run_options() returns a copy, so an earlier one would lack it.
        run_ = session_.run_options();
        engine.load_scene(session_.first_scene());
        return true;
    }

    // One step of the game, then one picture. The overlays update first, so a finished hold opens
    // its page before the game moves on, and before_frame gives the ads the time as it was before
    // this step.
    void frame(double dt, int canvas_w, int canvas_h) {
        if (over_) return;
        Engine& engine = session_.engine();
        // Kept for pointer() and to_canvas(), which are called between frames and convert by the
        // size last drawn.
        canvas_w_ = canvas_w;
        canvas_h_ = canvas_h;
        engine.set_screen_size(screen_size(canvas_w, canvas_h, engine.camera().aspect));
        overlays_->update();
        if (run_.before_frame) run_.before_frame(engine);
        // A gap of 2.5 s counts as 0.1 s, and a negative one as 0.
        engine.frame(std::clamp(dt, 0.0, kLongestFrame));
        if (run_.after_frame) run_.after_frame(engine);
        sound_.sync(engine);
        // The step may have ended the game through on_scene_unavailable. Without this second test
        // a quit could be reported on top of that ending, and a picture drawn after it.
        if (over_) return;
        if (engine.quit_requested()) return end(web::Ending::Quit);
        overlays_->compose(list_);
        frames_.build(list_, canvas_w, canvas_h, canvas_);
        web::draw(canvas_, frames_.art());
    }

    void pointer(web::PointerPhase phase, float px, float py, int id) {
        // Until the first frame the canvas size is zero and a position cannot be converted, so
        // earlier events are dropped.
        if (over_ || canvas_w_ <= 0 || canvas_h_ <= 0) return;
        Engine& engine = session_.engine();
        const Vec2 world = web::canvas_to_world(engine.camera(), canvas_w_, canvas_h_, px, py);
        switch (phase) {
        case web::PointerPhase::Down:
            engine.pointer_down(world, id);
            break;
        case web::PointerPhase::Move:
            engine.pointer_move(world, id);
            break;
        case web::PointerPhase::Up:
            // pointer_up takes no position, so the finger is first moved to where it was lifted.
            engine.pointer_move(world, id);
            engine.pointer_up(id);
            break;
        }
    }

    void input_lost() {
        if (!over_) session_.engine().input_lost();
    }

    void back() {
        // Goes through the overlays rather than straight to the engine, so an open grown-up check
        // closes first.
        if (!over_) overlays_->back();
    }

    void key(const char* name, bool down) {
        if (over_) return;
        if (down)
            session_.engine().key_down(name);
        else
            session_.engine().key_up(name);
    }

    double time() { return session_.engine().time(); }

    // Leaves world untouched when no object has that name. The position is in world units;
    // to_canvas() turns it into canvas pixels.
    bool locate(const std::string& name, Vec2& world) {
        const GameObject* obj = session_.engine().try_find(name);
        if (!obj) return false;
        world = {obj->position().x, obj->position().y};
        return true;
    }

    Vec2 to_canvas(Vec2 world) {
        return web::world_to_canvas(session_.engine().camera(), canvas_w_, canvas_h_, world);
    }

  private:
    void end(web::Ending why) {
        over_ = true;
        web::game_ended(why);
    }

    // The order of these members matters. Session keeps a reference to options_, and sound_ is
    // built from the session's content, so each must follow what it uses. overlays_ comes after
    // session_ so that it is destroyed first, while the engine its destructor touches still
    // exists.
    Options options_ = page_options();
    Session session_;
    web::PageSound sound_;
    std::unique_ptr<web::PageTraceStream> trace_;
    std::unique_ptr<Overlays> overlays_;
    headless::RunOptions run_;
    RenderList list_;
    web::CanvasFrames frames_;
    web::CanvasFrame canvas_;
    int canvas_w_ = 0, canvas_h_ = 0;
    bool over_ = false;
};

} // namespace

} // namespace lm::app

int main() {
    using namespace lm;
    // Lives as long as the page: the script calls into it after main has returned.
    static auto* game = new app::WebGame();
    // On failure the page is told and no callbacks are registered, so nothing calls into a game
    // that is only half set up.
    if (!game->start()) {
        web::game_ended(web::Ending::Broken);
        return 0;
    }
    // The lambdas capture nothing; they can reach game because it is a static variable.
    web::serve_page({
        .frame = [](double dt, int w, int h) { game->frame(dt, w, h); },
        .pointer = [](web::PointerPhase ph, float x, float y,
                      int id) { game->pointer(ph, x, y, id); },
        .input_lost = [] { game->input_lost(); },
        .back = [] { game->back(); },
        .key = [](const char* name, bool down) { game->key(name, down); },
        .time = [] { return game->time(); },
        .locate = [](const std::string& name, Vec2& at) { return game->locate(name, at); },
        .to_canvas = [](Vec2 world) { return game->to_canvas(world); },
    });
    return 0;
}
