/*
 * Drives the title screen from two flags: one lets the back key open the exit dialog, the other
 * says the loading bar is filling. Button steps change the flags and the panels, while the
 * per-frame update does the timed work of growing the bar, then showing an interstitial and
 * loading stage 1. Scene objects are looked up by name in awake and checked each time they are
 * used.
 */
#include "frontend/main_menu.h"

#include "core/scene_order.h"
#include "engine/content/fields.h"
#include "engine/core/fault.h"
#include "engine/input/buttons.h"
#include "engine/sprite/sprite.h"
#include "frontend/mob_ads_network.h"
#include "frontend/settings.h"

namespace lm::game {

namespace {
constexpr Vec2 kDialogShown{-0.06f, -0.59f};
constexpr Vec2 kDialogAway{10.6f, 0};
constexpr Vec2 kTitleLow{0.03f, 1.1f};
} // namespace

std::span<const MainMenu::Step> MainMenu::steps() {
    static constexpr Step table[] = {
        {"clickDown1", &MainMenu::clickDown1},
        {"clickDown2", &MainMenu::clickDown2},
        {"PrivacyPolicy", &MainMenu::PrivacyPolicy},
        {"CloseBtn", &MainMenu::CloseBtn},
        {"yes", &MainMenu::yes},
        {"no", &MainMenu::no},
    };
    return table;
}

void MainMenu::configure(const FieldReader& f) {
    policy_name_ = f.string("Policy", policy_name_);
    close_name_ = f.string("CloseBtns", close_name_);
    bar_name_ = f.string("FillingBar", bar_name_);
    bar_bg_name_ = f.string("LoadingBg", bar_bg_name_);
}

// A name that finds nothing is not reported here; field() raises the Fault when a step first needs
// the object.
void MainMenu::awake() {
    Policy = engine().try_find(policy_name_);
    CloseBtns = engine().try_find(close_name_);
    FillingBar = engine().try_find(bar_name_);
    LoadingBg = engine().try_find(bar_bg_name_);
}

GameObject& MainMenu::field(GameObject* o, const std::string& name) const {
    if (!o || o->destroyed()) throw Fault("\"" + name + "\"", engine().current_step());
    return *o;
}

void MainMenu::enable_main_buttons(bool on) const {
    enable_button("play", on);
    enable_button("RateUs", on);
    obj("PrivacyPolicies").require<UiButton>().interactable = on;
}

void MainMenu::start() {
    engine().camera().aspect = 1.5f; // a fixed 3:2 view whatever the screen
    engine().camera().fullscreen = false;
    if (engine().platform().set_fullscreen) engine().platform().set_fullscreen(false);
    check = true;
    MobAdsNetwork& glue = ad_glue(engine());
    // The glue outlives scene loads, so a return to this menu can find the ads already initialised
    // and then only asks for the banner.
    if (!glue.initialized) glue.InitializeAds();
    glue.showBanner();
    enable_button("play", true);
    enable_button("RateUs", true);
    play("flower");
    // Started only when silent, so that music already running is not restarted.
    if (!playing("Bgs")) play("Bgs");
    move("Title", kTitleLow).time(1).ease(ease::in_bounce).ping_pong();
    rock("play");
    rock("RateUs");
}

void MainMenu::update() {
    if (engine().platform().set_orientation)
        engine().platform().set_orientation(Orientation::LandscapeLeft);
    if (check && engine().back_released()) {
        // Clearing the flag lets one press open the dialog once; no() sets it again.
        check = false;
        move("pop", kDialogShown).time(1.5f).ease(ease::out_elastic);
        enable_main_buttons(false);
    }
    if (!isOk) return;
    show(field(LoadingBg, bar_bg_name_), true);
    auto& bar = field(FillingBar, bar_name_).require<SpriteRenderer>();
    // The drawn width is the progress itself: from zero it takes 9.6 / 1.5 = 6.4 seconds to fill,
    // whatever the frame rate.
    if (bar.size.x < kFullBar) {
        bar.size = {bar.size.x + kBarSpeed * static_cast<float>(engine().delta_time()), bar.size.y};
        return;
    }
    // Cleared before leaving, so that a further update cannot show the ad and load the stage a
    // second time.
    isOk = false;
    ads(engine()).ShowInterstitial();
    load_scene(scene::kStage1);
}

void MainMenu::clickDown1() {
    play("click");
    enable_main_buttons(false);
    check = false;
    isOk = true;
}

void MainMenu::clickDown2() {
    play("click");
    engine().open_url(settings().store_page_or_default());
}

void MainMenu::PrivacyPolicy() {
    show(field(Policy, policy_name_), true);
    show(field(CloseBtns, close_name_), true);
    check = false;
    enable_main_buttons(false);
}

void MainMenu::CloseBtn() {
    show(field(Policy, policy_name_), false);
    show(field(CloseBtns, close_name_), false);
    enable_main_buttons(true);
    check = true;
}

void MainMenu::yes() {
    play("click");
    engine().quit();
}

void MainMenu::no() {
    check = true;
    play("click");
    // An object has one move at a time, so this replaces a slide-in that is still running and the
    // dialog turns back from where it is.
    move("pop", kDialogAway).time(1.5f).ease(ease::out_elastic);
    enable_main_buttons(true);
}

} // namespace lm::game
