#include "app/modes.h"
#include "app/overlays.h"
#include "app/screenshot_name.h"
#include "app/session.h"
#include "app/window_input.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voices.h"
#include "engine/render/view.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/raster_store.h"
#include "platform/sdl/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lm::app {

namespace {

// Sound cues follow the engine's audio sources: one mixer voice per source. A voice whose
// source went away (its scene was left) or fell silent is stopped at the end of the frame.
// The sound device is opened once the first frame is on the screen (finding it, or finding
// there is none, takes milliseconds); what the first frame asks to play starts then.
class SoundOut final : public EngineObserver {
  public:
    SoundOut(sdl::Mixer& mixer, Content& content) : mixer_(mixer), content_(content) {}
    void on_sound(const GameObject& obj, const AudioSource& src, bool play) override {
        const std::uint64_t voice = obj.id();
        if (!play) {
            voices_.erase(voice);
            return mixer_.stop(voice);
        }
        try {
            const int rate = mixer_.sample_rate();
            if (const sdl::Pcm* pcm = bank_.find(src.cue, rate)) {
                mixer_.play(voice, *pcm, src.loop, src.volume);
            } else if (src.loop) {
                // A loop is music or an ambience, seconds long: rendered on a worker, it
                // starts a frame or two late instead of holding up the frame. Until the first
                // frame is shown the worker waits too, so as not to take a core from it (the
                // title's music is the longest cue of all).
                auto& job = rendering_[src.cue];
                if (!job.valid()) {
                    const SoundCue& cue = content_.cue(src.cue);
                    if (may_render_)
                        job = render(cue, rate);
                    else
                        held_.emplace(src.cue, cue);
                }
                waiting_.push_back({voice, src.cue, src.loop, src.volume});
            } else {
                // A tap's sound must not be late: short, so rendered at once.
                const sdl::Pcm& pcm = bank_.pcm(src.cue, content_.cue(src.cue), rate);
                if (may_render_)
                    mixer_.play(voice, pcm, src.loop, src.volume);
                else
                    early_.push_back({voice, src.cue, src.loop, src.volume});
            }
            voices_.insert(voice);
        } catch (const ContentError& e) {
            std::fprintf(stderr, "little-mason: %s\n", e.what());
        }
    }
    // The first frame is on the screen: the device opens, and loops may be rendered.
    void first_frame_shown() {
        if (may_render_) return;
        may_render_ = true;
        // The game holds SDL's audio for the rest of the run, so a mixer that finds no device
        // does not shut it down again: that waits for SDL's device watcher (up to 0.1 s).
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !mixer_.open())
            std::fprintf(stderr, "little-mason: no sound device; playing silently\n");
        for (const auto& [name, cue] : held_)
            rendering_[name] = render(cue, mixer_.sample_rate());
        held_.clear();
        for (const Waiting& w : early_)
            if (voices_.contains(w.voice))
                mixer_.play(w.voice, *bank_.find(w.cue, mixer_.sample_rate()), w.loop, w.volume);
        early_.clear();
    }

    void sync(const Engine& engine) {
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            auto job = rendering_.find(it->cue);
            if (!job->second.valid() ||
                job->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            const sdl::Pcm& pcm = bank_.put(it->cue, mixer_.sample_rate(), job->second.get());
            if (voices_.contains(it->voice)) mixer_.play(it->voice, pcm, it->loop, it->volume);
            it = waiting_.erase(it);
        }
        stop_silent_voices(engine.world(), voices_,
                           [this](std::uint64_t voice) { mixer_.stop(voice); });
    }

  private:
    static std::shared_future<sdl::Pcm> render(const SoundCue& cue, int rate) {
        return std::async(std::launch::async,
                          [cue, rate] {
                              return sdl::Pcm(std::make_shared<const std::vector<float>>(
                                  render_cue(cue, rate)));
                          })
            .share();
    }

    sdl::Mixer& mixer_;
    Content& content_;
    bool may_render_ = false;
    sdl::CueBank bank_;
    std::set<std::uint64_t> voices_;
    struct Waiting {
        std::uint64_t voice;
        std::string cue;
        bool loop;
        float volume;
    };
    std::map<std::string, std::shared_future<sdl::Pcm>> rendering_;
    std::map<std::string, SoundCue> held_; // loops to render once the first frame is shown
    std::vector<Waiting> waiting_;         // voices whose PCM is still being rendered, in order
    std::vector<Waiting> early_;           // short cues asked for before the device was open
};

class Screen {
  public:
    Screen(sdl::Window& window, sdl::Mixer& mixer, Overlays& overlays, bool fullscreen)
        : window_(window), mixer_(mixer), overlays_(overlays),
          player_chose_fullscreen_(fullscreen) {}

    // Full screen is the player's to choose (F11, Alt+Enter, --fullscreen); once chosen, the
    // title's asking for a window again does not undo it.
    bool player_chose_fullscreen() const { return player_chose_fullscreen_; }

    // Feeds the window's input into the engine; false once the window was closed. A press on
    // a shown ad goes to the ad, and so does the rest of that touch, never to the game.
    bool feed(Engine& engine) {
        if (window_.minimized()) {
            // The game pauses: no sound and no game time until the window is back.
            mixer_.pause(true);
            window_.wait_while_minimized();
            mixer_.pause(false);
        }
        const sdl::InputFrame in = window_.poll();
        if (in.quit) return false;
        if (in.fullscreen_toggled) {
            window_.set_fullscreen(!window_.fullscreen());
            player_chose_fullscreen_ = true;
        }
        const Camera& c = engine.camera();
        engine.set_screen_size(
            screen_size(window_.pixel_width(), window_.pixel_height(), c.aspect));
        deliver_input(engine, in);
        if (in.back_released) overlays_.back();
        overlays_.update();
        screenshot_wanted_ = screenshot_wanted_ || in.screenshot_requested;
        return true;
    }

    void show(Engine&) {
        overlays_.compose(list_);
        window_.draw(list_);
        if (screenshot_wanted_) {
            screenshot_wanted_ = false;
            const std::optional<std::filesystem::path> name = next_screenshot_name(".", shots_);
            const std::string path = name ? name->filename().string() : std::string();
            std::string error = "no free little-mason-N.png name in this folder";
            if (name && window_.save_png(path, error))
                std::printf("little-mason: saved %s\n", path.c_str());
            else
                std::fprintf(stderr, "little-mason: %s\n", error.c_str());
        }
        window_.present();
        if (first_frame_ && std::getenv("LITTLE_MASON_REPORT_FIRST_FRAME")) {
            // For timing the start: the monotonic clock is shared with the process that
            // started this one.
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("little-mason: first frame presented at %lld ns\n",
                        static_cast<long long>(ns.count()));
            std::fflush(stdout);
        }
        first_frame_ = false;
    }

  private:
    sdl::Window& window_;
    sdl::Mixer& mixer_;
    Overlays& overlays_;
    RenderList list_;
    bool player_chose_fullscreen_;
    bool screenshot_wanted_ = false;
    bool first_frame_ = true;
    int shots_ = 0;
};

} // namespace

int run_window_mode(const Options& options, const std::string& asset_dir) {
    Session session(options, asset_dir);
    if (const int status = session.open()) return status;
    std::string error;
    sdl::Window window;
    sdl::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.asset_dir = asset_dir;
    wo.art_store = sdl::RasterStore::default_folder();
    wo.fullscreen = options.fullscreen;
    wo.fit_screen = !options.size_given;
    if (!window.open(wo, error)) {
        std::fprintf(stderr, "little-mason: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    sdl::Mixer mixer; // opened by SoundOut once the first frame is shown
    SoundOut sound(mixer, session.content());
    session.engine().add_observer(sound);
    Engine& engine = session.engine();
    // A web page outside the game opens only once a grown-up has passed the check.
    Overlays overlays(engine, session.ads());
    Screen screen(window, mixer, overlays, options.fullscreen);

    engine.platform().quit = [] {};
    engine.platform().set_fullscreen = [&window, &screen](bool on) {
        if (!screen.player_chose_fullscreen()) window.set_fullscreen(on);
    };
    // The desktop window keeps its own shape: no orientation to force.
    engine.load_scene(session.first_scene());

    headless::RunOptions run = session.run_options();
    run.until_quit = !run.script;
    // A script plays in real time, as a player would see it, unless the run asks to go fast.
    const bool as_fast_as_it_goes = run.script.has_value() && options.fast;
    bool closed = false;
    auto next_frame = std::chrono::steady_clock::now();
    const auto step = std::chrono::nanoseconds(1'000'000'000LL / options.fps);
    const auto ads_frame = run.before_frame; // the ad SDK catches up after the input
    run.before_frame = [&, ads_frame](Engine& e) {
        if (!screen.feed(e)) {
            closed = true;
            e.quit();
        }
        if (ads_frame) ads_frame(e);
    };
    run.after_frame = [&](Engine& e) {
        sound.sync(e);
        if (closed) return;
        screen.show(e);
        sound.first_frame_shown();
        if (as_fast_as_it_goes) return;
        next_frame += step;
        const auto now = std::chrono::steady_clock::now();
        if (next_frame > now)
            std::this_thread::sleep_until(next_frame);
        else if (now - next_frame > step * 5)
            next_frame = now; // fell far behind (a breakpoint, a slow machine): don't race
    };
    const headless::RunResult result = headless::run(engine, run, session.trace());
    if (options.screenshot) {
        screen.show(engine);
        if (!window.save_png(*options.screenshot, error)) {
            std::fprintf(stderr, "little-mason: %s\n", error.c_str());
            return 1;
        }
    }
    engine.remove_observer(sound);
    engine.platform().set_fullscreen = nullptr;
    mixer.let_go();
    window.close();
    return finish(result);
}

} // namespace lm::app
