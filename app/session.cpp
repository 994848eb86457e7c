#include "app/session.h"

#include "app/game.h"
#include "core/scene_order.h"
#include "core/sound.h"
#include "engine/audio/audio_source.h"
#include "engine/content/scene_loader.h"
#include "engine/content/text_file.h"
#include "frontend/mob_ads_network.h"
#include "frontend/settings.h"
#include "frontend/url_open.h"

#include <cstdio>
#include <filesystem>

namespace lm::app {

namespace {

// Headless and scripted runs play the ads on the game's clock, and a shown ad closes by itself
// after a while (a script's presses go to the game, never to the ad), so such a run is the
// same every time. A player at the window closes an ad with its close button.
bool ads_follow_game_time(const Options& options) {
    return options.headless || options.script_file.has_value();
}

// A run that starts at a stage finds the SDK ready at once, as it would be after the title.
ads::OfflineSettings ad_settings(const Options& options) {
    ads::OfflineSettings s;
    if (ads_follow_game_time(options)) s.auto_close_after = 2.0;
    if (options.scene.value_or(0) != 0) s.init_latency = 0;
    return s;
}

nlohmann::json trace_fields(const ads::AdEvent& e) {
    const std::string kind(ads::to_string(e.kind)), event(ads::to_string(e.type));
    nlohmann::json j = {{"name", kind + " " + event},
                        {"kind", kind},
                        {"event", event},
                        {"unit", e.unit},
                        {"sdk_t", e.time}};
    if (!e.message.empty()) j["message"] = e.message;
    return j;
}

} // namespace

Session::Session(const Options& options, const std::string& asset_dir)
    : options_(options), content_(asset_dir) {
    register_game(content_.registry());
    ads_ = std::make_unique<game::AdRuntime>(ad_settings(options), ads_follow_game_time(options));
    game::MobAdsNetwork::use_runtime(ads_.get());
    engine_ = std::make_unique<Engine>(content_);
    engine_->seed(options.seed);
    connect_platform();
}

Session::~Session() {
    ads_->on_event = nullptr; // the trace goes before the engine
    engine_.reset();          // the glue lets go of its ads while the SDK is still there
    game::MobAdsNetwork::use_runtime(nullptr);
    ads_.reset();
}

void Session::connect_platform() {
    PlatformHooks& p = engine_->platform();
    p.read_int_pref = [this](std::string_view key) { return prefs_.get(key); };
    // Headless runs never start anything: the trace's url event is all they do.
    game::SpawnFn spawn = game::spawn_detached;
    if (options_.headless) spawn = [](const std::vector<std::string>&) { return true; };
    p.open_url = [this, spawn](const std::string& url) {
        std::string why;
        if (game::open_url_on_desktop(url, spawn, why)) return;
        engine_->log(why, LogLevel::Warning);
        std::fprintf(stderr, "little-mason: %s\n", why.c_str());
    };
}

bool Session::prepare(std::string& error) {
    run_.fps = options_.fps;
    run_.seconds = options_.seconds;
    run_.before_frame = [this](Engine& e) {
        ads_->begin_frame(e.time());
        if (music_due_) start_kept_music();
    };

    std::vector<std::string> warnings;
    auto settings =
        game::load_settings(game::settings_file_path(), options_.settings, warnings, error);
    for (const std::string& w : warnings)
        std::fprintf(stderr, "little-mason: %s\n", w.c_str());
    if (!settings) return false;
    game::use_settings(std::move(*settings));

    const std::string prefs_file =
        options_.prefs_file ? *options_.prefs_file : game::prefs_file_path();
    std::string problem;
    if (!prefs_file.empty()) prefs_ = game::StoredPrefs::read_file(prefs_file, problem);
    if (!problem.empty())
        std::fprintf(stderr, "little-mason: %s: %s; no stored preferences are used\n",
                     prefs_file.c_str(), problem.c_str());
    if (options_.script_file) {
        std::string why;
        const auto text = read_text_file(*options_.script_file, &why);
        if (!text) {
            error =
                "cannot read the script " + *options_.script_file + (why.empty() ? "" : ": " + why);
            return false;
        }
        headless::ScriptError se;
        auto script = headless::parse_script(*text, se);
        if (!script) {
            error = *options_.script_file + ":" + std::to_string(se.line) + ": " + se.message;
            return false;
        }
        run_.script = std::move(*script);
        run_.script_name = *options_.script_file;
    }
    if (options_.trace_file) {
        trace_file_.open(*options_.trace_file);
        if (!trace_file_) {
            error = "cannot write the trace " + *options_.trace_file;
            return false;
        }
        trace_to(trace_file_);
    }
    return true;
}

void Session::trace_to(std::ostream& out) {
    if (trace_) engine_->remove_observer(*trace_);
    trace_ = std::make_unique<headless::Trace>(*engine_, out);
    engine_->add_observer(*trace_);
    ads_->on_event = [this](const ads::AdEvent& e) { trace_->write("ad", trace_fields(e)); };
}

bool Session::check_content(std::string& error) {
    try {
        content_.preload();
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    if (!content_.first_scene()) {
        error = "no scenes in " + content_.asset_dir() + "/scenes/index.json";
        return false;
    }
    return first_scene() == game::scene::kTitle || make_kept_objects(error);
}

bool Session::make_kept_objects(std::string& error) {
    const std::string file = content_.path_of("scenes/kept.json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    try {
        SceneSettings camera{engine_->camera().half_height, engine_->camera().aspect};
        build_scene(*engine_, read_json_file(file, "scenes/kept.json"), "scenes/kept.json", camera);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    // Ready before the stage starts: the SDK answers at the first frame.
    if (game::MobAdsNetwork* glue = game::MobAdsNetwork::instance) glue->InitializeAds();
    music_due_ = true;
    return true;
}

void Session::start_kept_music() {
    // At the first frame, when every listener (the window's mixer too) is there.
    music_due_ = false;
    game::BgSoundController* kept = game::BgSoundController::Instance();
    AudioSource* music = kept ? kept->object().get<AudioSource>() : nullptr;
    if (music && !music->is_playing()) music->play();
}

int Session::open() {
    std::string error;
    if (!prepare(error)) {
        std::fprintf(stderr, "little-mason: %s\n", error.c_str());
        return 2;
    }
    if (!check_content(error)) {
        std::fprintf(stderr, "little-mason: %s\n", error.c_str());
        return 3;
    }
    return 0;
}

int Session::first_scene() const {
    if (options_.scene) return *options_.scene;
    if (content_.scene_file(game::scene::kTitle)) return game::scene::kTitle;
    return content_.first_scene().value_or(game::scene::kTitle);
}

int finish(const headless::RunResult& result) {
    using End = headless::RunResult::End;
    switch (result.end) {
    case End::BadContent:
        std::fprintf(stderr, "little-mason: %s\n", result.message.c_str());
        break;
    case End::ScriptFailed:
        std::fprintf(stderr, "little-mason: %s\n", result.message.c_str());
        break;
    case End::Finished:
    case End::Quit:
        break;
    }
    return result.status;
}

} // namespace lm::app
