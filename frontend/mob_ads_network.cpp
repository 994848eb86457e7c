/*
 * Connects the game to the ad SDK: it holds at most one banner, one interstitial and one rewarded
 * ad, loads them and reacts to their events. The ad objects are static and belong to the single
 * surviving glue object. Events reach the handlers through on_main and the runtime's queue, so the
 * handlers run on the main thread. Initialisation starts the first loads; after that, a closed or
 * failed interstitial or rewarded ad leads to a new load, at once or through a delayed step. Loads
 * and shows are followed by a flush of the SDK's trace, which keeps it in order with the game's
 * log.
 */
#include "frontend/mob_ads_network.h"

#include "ads/main_thread_queue.h"
#include "engine/content/fields.h"
#include "engine/engine.h"
#include "frontend/ad_runtime.h"
#include "frontend/settings.h"

namespace lm::game {

MobAdsNetwork* MobAdsNetwork::instance = nullptr;
AdRuntime* MobAdsNetwork::runtime_ = nullptr;
std::unique_ptr<ads::BannerView> MobAdsNetwork::bannerView;
std::unique_ptr<ads::InterstitialAd> MobAdsNetwork::interstitial;
std::unique_ptr<ads::RewardedAd> MobAdsNetwork::rewardedAd;
// One token per ad object, replaced together with it, so that events of an earlier ad can be told
// from those of the current one.
std::shared_ptr<const void> MobAdsNetwork::bannerAlive_;
std::shared_ptr<const void> MobAdsNetwork::interstitialAlive_;
std::shared_ptr<const void> MobAdsNetwork::rewardedAlive_;

namespace {
// The offline SDK's published test units.
constexpr std::string_view kTestBanner = "lm-test-banner";
constexpr std::string_view kTestRewarded = "lm-test-rewarded";

// Only the shared ownership matters, as a sign of life; the number itself is not used.
std::shared_ptr<const void> token() { return std::make_shared<int>(0); }
} // namespace

// The strings must match those passed to call_later, or the retries find no step. The cast picks
// the overload without arguments, the one that moves the rotation on.
std::span<const MobAdsNetwork::Step> MobAdsNetwork::steps() {
    // Reached by name through delayed calls: the retries after a failed load.
    static constexpr Step table[] = {
        {"LoadInterstitial",
         static_cast<void (MobAdsNetwork::*)()>(&MobAdsNetwork::LoadInterstitial)},
        {"CreateAndLoadRewardedAd", &MobAdsNetwork::CreateAndLoadRewardedAd},
    };
    return table;
}

// The test units are only defaults: configure may replace them from the scene, and awake may then
// replace them from the settings. The token stands for this glue object's own lifetime, apart from
// those of the ads.
MobAdsNetwork::MobAdsNetwork()
    : BannerID(kTestBanner), RewardedVideoId(kTestRewarded), alive_(token()) {}

MobAdsNetwork::~MobAdsNetwork() {
    // A duplicate destroyed from awake never became the instance, so it must leave the shared ad
    // objects alone.
    if (instance != this) return;
    instance = nullptr;
    keep(nullptr);
    // The ad objects are static and were built on the runtime's SDK; without this they would
    // outlast the glue that handles their events.
    forget_sdk_objects();
}

void MobAdsNetwork::forget_sdk_objects() {
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
    bannerAlive_.reset();
    interstitialAlive_.reset();
    rewardedAlive_.reset();
    // No trace here: this runs while the engine (and the trace) are being torn down.
}

// Wraps a handler for one SDK event and checks two lifetimes. The token passed in goes to
// ads::on_main, while alive_ belongs to this glue and is watched through a weak pointer, because
// the lambda holds a bare `this`. The expiry test must come before engine() or fn touches the
// object. Callers make sure that runtime_ is not null.
template <class Fn> auto MobAdsNetwork::on_main(const std::shared_ptr<const void>& alive, Fn fn) {
    std::weak_ptr<const void> glue = alive_;
    return ads::on_main(runtime_->queue(), alive, [this, glue, fn](auto... args) {
        if (glue.expired()) return;
        engine().guard("ad event", [&] { fn(args...); });
    });
}

void MobAdsNetwork::sdk_called() const {
    if (runtime_) runtime_->flush_events();
}

// ---------------------------------------------------------------- lifecycle

void MobAdsNetwork::configure(const FieldReader& f) {
    BannerID = f.string("BannerID", BannerID);
    RewardedVideoId = f.string("RewardedVideoId", RewardedVideoId);
    PackageName = f.string("PackageName", PackageName);
    // The list is replaced as a whole, and only when the scene gives one.
    if (f.has("InterstitialIds")) InterstitialIds = f.strings("InterstitialIds");
    bannerUsed = f.boolean("bannerUsed", bannerUsed);
    intersitialUsed = f.boolean("intersitialUsed", intersitialUsed);
    rewardedAdUsed = f.boolean("rewardedAdUsed", rewardedAdUsed);
}

void MobAdsNetwork::awake() {
    // The first glue stays; one brought in by a later scene load destroys itself before it reads
    // the settings or touches the shared state.
    if (instance) {
        engine().destroy(object());
        return;
    }
    // The settings file and the command line win over the scene.
    const GameSettings& s = settings();
    if (s.banner_id) BannerID = *s.banner_id;
    if (s.rewarded_video_id) RewardedVideoId = *s.rewarded_video_id;
    if (s.package_name) PackageName = *s.package_name;
    if (s.interstitial_ids) InterstitialIds = *s.interstitial_ids;
    engine().keep_across_loads(object());
    instance = this;
    keep(this);
}

void MobAdsNetwork::start() {
    // Once the surviving glue has initialised the ads, the package name is not reported again.
    if (instance && instance->initialized) return;
    if (PackageName.empty())
        engine().log("Enter a valid package name in inspector view!", LogLevel::Error);
    else
        engine().log("Package Name IS :" + PackageName);
}

// ---------------------------------------------------------------- initialisation, requests

void MobAdsNetwork::InitializeAds() {
    if (initialized || !runtime_) return;
    // This only asks for initialisation. The flag is set and the first ads are created when the
    // posted handler runs, so callers cannot count on an ad object right after this call.
    runtime_->sdk().initialize(
        on_main(alive_, [this](const ads::InitStatus&) { initialization_complete(); }));
    sdk_called();
}

void MobAdsNetwork::initialization_complete() {
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // Unit 0 was requested above without moving the counter, so the counter is set to match; with
    // two or more units, the next rotation step gives unit 1.
    interstitialCounter = 0;
    runtime_->sdk().set_ios_app_pause_on_background(true);
}

ads::AdRequest MobAdsNetwork::CreateAdRequest() {
    // A preference that was not stored counts as 0, the same as no consent; only the value 1
    // leaves the npa extra out.
    const int consent = engine().platform().int_pref("ConsentSet").value_or(0);
    ads::AdRequestBuilder request;
    request.add_keyword("game");
    if (consent != 1) request.add_extra("npa", "1"); // non-personalised ads
    return request.build();
}

// ---------------------------------------------------------------- banner

void MobAdsNetwork::loadBanner() {
    if (!runtime_) return;
    // The old view is destroyed before the new one is made. Assignment alone would build the new
    // one first, and two banners would exist for a moment.
    bannerView.reset();
    bannerView = std::make_unique<ads::BannerView>(
        runtime_->sdk(), BannerID, ads::BannerSize::Smart, ads::BannerPosition::Bottom);
    bannerAlive_ = token();
    bannerView->on_loaded().attach(on_main(bannerAlive_, [this] { HandleAdLoaded(); }));
    bannerView->on_failed_to_load().attach(
        on_main(bannerAlive_, [this](const std::string& m) { HandleAdFailedToLoad(m); }));
    bannerView->on_opening().attach(on_main(bannerAlive_, [this] { HandleAdOpened(); }));
    bannerView->on_closed().attach(on_main(bannerAlive_, [this] { HandleAdClosed(); }));
    bannerView->on_leaving_application().attach(
        on_main(bannerAlive_, [this] { HandleAdLeftApplication(); }));
    // Loading comes after the handlers are attached, so that an early result is not missed. The
    // other two kinds of ad keep the same order.
    bannerView->load(CreateAdRequest());
    sdk_called();
}

void MobAdsNetwork::showBanner() {
    // There is no view until initialisation has completed with bannerUsed set, so an earlier call
    // does nothing.
    if (!bannerView) return;
    bannerView->show();
    sdk_called();
}

void MobAdsNetwork::HideBanner() {
    if (!bannerView) return;
    bannerView->hide();
    sdk_called();
}

void MobAdsNetwork::HandleAdLoaded() { engine().log("HandleAdLoaded event received"); }
void MobAdsNetwork::HandleAdFailedToLoad(const std::string& message) {
    engine().log("HandleFailedToReceiveAd event received with message: " + message);
}
void MobAdsNetwork::HandleAdOpened() { engine().log("HandleAdOpened event received"); }
void MobAdsNetwork::HandleAdClosed() { engine().log("HandleAdClosed event received"); }
void MobAdsNetwork::HandleAdLeftApplication() {
    engine().log("HandleAdLeftApplication event received");
}

// ---------------------------------------------------------------- interstitial

void MobAdsNetwork::LoadInterstitial(int id) {
    // An id outside the list falls back to the rotation, which returns here with an index in range
    // or stops when the list is empty, so the two overloads do not call each other endlessly.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) return LoadInterstitial();
    if (!runtime_) return;
    interstitial.reset();
    interstitial = std::make_unique<ads::InterstitialAd>(runtime_->sdk(), InterstitialIds[id]);
    interstitialAlive_ = token();
    interstitial->on_loaded().attach(
        on_main(interstitialAlive_, [this] { HandleInterstitialLoaded(); }));
    interstitial->on_failed_to_load().attach(on_main(
        interstitialAlive_, [this](const std::string& m) { HandleInterstitialFailedToLoad(m); }));
    interstitial->on_opening().attach(
        on_main(interstitialAlive_, [this] { HandleInterstitialOpened(); }));
    interstitial->on_closed().attach(
        on_main(interstitialAlive_, [this] { HandleInterstitialClosed(); }));
    interstitial->on_leaving_application().attach(
        on_main(interstitialAlive_, [this] { HandleInterstitialLeftApplication(); }));
    interstitial->load(CreateAdRequest());
    sdk_called();
}

void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) return; // the rotation needs at least one unit
    // Moves on before loading: with three units the counter goes 0, 1, 2, 0. With a single unit, 1
    // wraps back to 0 and the same unit is loaded again.
    ++interstitialCounter;
    if (interstitialCounter >= static_cast<int>(InterstitialIds.size())) interstitialCounter = 0;
    LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::ShowInterstitial() {
    // An ad that is not ready is skipped without waiting, so the menu goes straight on to load the
    // stage.
    if (!interstitial || !interstitial->is_loaded()) return;
    interstitial->show();
    sdk_called();
}

void MobAdsNetwork::detach_interstitial_events() {
    if (!interstitial) return;
    interstitial->on_loaded().detach();
    interstitial->on_failed_to_load().detach();
    interstitial->on_opening().detach();
    interstitial->on_closed().detach();
    interstitial->on_leaving_application().detach();
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    // A successful load ends the run of failures, so the growing pauses start over.
    interstitial_retry_.reset();
    engine().log("HandleInterstitialLoaded event received");
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::string& message) {
    engine().log("HandleInterstitialFailedToLoad event received with message: " + message);
    // This ad is finished with; detaching keeps further events from it out of the handlers while
    // the retry waits.
    detach_interstitial_events();
    // The next unit of the rotation, after a pause that grows while the loads keep failing.
    engine().call_later(object(), "LoadInterstitial", interstitial_retry_.next());
}

void MobAdsNetwork::HandleInterstitialOpened() {
    engine().log("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed() {
    engine().log("HandleInterstitialClosed event received");
    detach_interstitial_events();
    // The closed ad has been used up, so the next unit is loaded at once, without the retry pause.
    LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
    engine().log("HandleInterstitialLeftApplication event received");
}

// ---------------------------------------------------------------- rewarded ad

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    if (!runtime_) return;
    rewardedAd.reset();
    rewardedAd = std::make_unique<ads::RewardedAd>(runtime_->sdk(), RewardedVideoId);
    rewardedAlive_ = token();
    rewardedAd->on_loaded().attach(on_main(rewardedAlive_, [this] { HandleRewardedAdLoaded(); }));
    rewardedAd->on_failed_to_load().attach(
        on_main(rewardedAlive_, [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); }));
    rewardedAd->on_opening().attach(on_main(rewardedAlive_, [this] { HandleRewardedAdOpening(); }));
    rewardedAd->on_failed_to_show().attach(
        on_main(rewardedAlive_, [this](const std::string& m) { HandleRewardedAdFailedToShow(m); }));
    rewardedAd->on_earned_reward().attach(
        on_main(rewardedAlive_, [this](const ads::Reward& r) { OnSuccess(r); }));
    rewardedAd->on_closed().attach(on_main(rewardedAlive_, [this] { HandleRewardedAdClosed(); }));
    rewardedAd->load(CreateAdRequest());
    sdk_called();
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // With no ad object, Fail runs at once and the actions stored by an earlier call are left as
    // they were.
    if (!rewardedAd) {
        if (Fail) Fail();
        return;
    }
    successAction = std::move(Success);
    failAction = std::move(Fail);
    // Once the ad is shown, the outcome arrives later: OnSuccess runs the success action, and a
    // failure to show runs the fail action. An ad that is not loaded takes the fail path below
    // before this call returns.
    if (rewardedAd->is_loaded()) {
        rewardedAd->show();
        sdk_called();
        return;
    }
    if (failAction) failAction();
    engine().log("Rewarded ad is not ready yet");
}

void MobAdsNetwork::RemoveRewardedEvents() {
    if (!rewardedAd) return;
    rewardedAd->on_loaded().detach();
    rewardedAd->on_failed_to_load().detach();
    rewardedAd->on_opening().detach();
    rewardedAd->on_failed_to_show().detach();
    rewardedAd->on_earned_reward().detach();
    rewardedAd->on_closed().detach();
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
    rewarded_retry_.reset();
    engine().log("RewardedAdLoaded event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToLoad(const std::string& message) {
    // Handled like a failed interstitial, except that there is a single rewarded unit, so the
    // retry asks for the same one again.
    RemoveRewardedEvents();
    // A new attempt, after a pause that grows while the loads keep failing.
    engine().call_later(object(), "CreateAndLoadRewardedAd", rewarded_retry_.next());
    engine().log("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdOpening() { engine().log("RewardedAdOpening event received"); }

void MobAdsNetwork::HandleRewardedAdFailedToShow(const std::string& message) {
    RemoveRewardedEvents();
    if (failAction) failAction();
    // This reload starts without a pause; if it fails too, the load failure handler supplies one.
    CreateAndLoadRewardedAd();
    engine().log("RewardedAdFailedToShow event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdClosed() {
    // After this, events of the closed ad no longer count, so a reward has to be delivered before
    // the close event to reach OnSuccess.
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    engine().log("RewardedAdClosed event received");
}

// The reward's contents are ignored; what the player gets is up to the action given to
// ShowRewardedAd.
void MobAdsNetwork::OnSuccess(const ads::Reward&) {
    if (successAction) successAction();
}

// ---------------------------------------------------------------- store

void MobAdsNetwork::RateUs() { engine().open_url("market://details?id=" + PackageName); }

// The cast is unchecked and relies on awake having passed this class to keep(). Keeping another
// kind of AdsService would make it undefined behaviour.
MobAdsNetwork& ad_glue(Engine& engine) {
    // The glue is the only AdsService the run keeps.
    return static_cast<MobAdsNetwork&>(ads(engine));
}

} // namespace lm::game
