#pragma once
// The game's only link to the advertising SDK. One instance lives for the whole run (a copy
// that a later load of the title makes removes itself); stages reach it as the AdsService of
// core/ads_service.h, the title through ad_glue. It initialises the SDK once, keeps a banner, keeps
// one interstitial loaded from a rotating list of units and a rewarded ad, and builds every request
// according to the stored consent preference "ConsentSet".
//
// The SDK calls back on its own thread; every handler here runs on the main thread, brought
// over by the run's AdRuntime queue. Without a runtime (a test that only needs the instance)
// the calls do nothing.
#include "ads/ad_request.h"
#include "ads/banner_view.h"
#include "ads/interstitial_ad.h"
#include "ads/rewarded_ad.h"
#include "core/ads_service.h"
#include "engine/core/component.h"
#include "frontend/retry_backoff.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lm {
class Engine;
}

namespace lm::game {

class AdRuntime;

class MobAdsNetwork final : public Behaviour<MobAdsNetwork>, public AdsService {
  public:
    static constexpr std::string_view kType = "MobAdsNetwork";
    std::string_view type_name() const override { return kType; }
    static std::span<const Step> steps();

    MobAdsNetwork();
    ~MobAdsNetwork() override;

    // Settings the scene (and then the settings file and command line) may override.
    std::string BannerID;
    std::string RewardedVideoId;
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    int interstitialCounter = -1;

    static std::unique_ptr<ads::BannerView> bannerView;
    static std::unique_ptr<ads::InterstitialAd> interstitial;
    static std::unique_ptr<ads::RewardedAd> rewardedAd;

    bool initialized = false;
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;

    static MobAdsNetwork* instance;

    std::function<void()> successAction;
    std::function<void()> failAction;

    // The SDK and queue every instance uses; set by the app before the title loads.
    static void use_runtime(AdRuntime* runtime) { runtime_ = runtime; }
    static AdRuntime* runtime() { return runtime_; }

    void configure(const FieldReader& fields) override;
    void awake() override; // keeps the first instance, drops later copies
    void start() override; // the package-name check

    void InitializeAds();
    ads::AdRequest CreateAdRequest();
    void loadBanner();
    void showBanner() override;
    void HideBanner() override;
    void LoadInterstitial(int id);
    void LoadInterstitial();
    void ShowInterstitial() override;
    void CreateAndLoadRewardedAd();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RemoveRewardedEvents();
    void RateUs();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events: a failure or a close moves on to the next unit of the rotation.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded-ad events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void OnSuccess(const ads::Reward& reward);

    // The waits before the next retry of a unit that failed to load.
    const RetryBackoff& interstitial_retry() const { return interstitial_retry_; }
    const RetryBackoff& rewarded_retry() const { return rewarded_retry_; }

  private:
    // Wraps a handler so the SDK thread's call runs later on the main thread, as one event,
    // and is dropped if `alive` (the ad it belongs to, or this instance) has gone meanwhile.
    template <class Fn> auto on_main(const std::shared_ptr<const void>& alive, Fn fn);
    void detach_interstitial_events();
    void sdk_called() const; // the SDK's trace catches up
    void initialization_complete();
    void forget_sdk_objects();

    static AdRuntime* runtime_;
    // One token per SDK object; replaced with it, so events of a replaced ad are dropped.
    static std::shared_ptr<const void> bannerAlive_, interstitialAlive_, rewardedAlive_;
    std::shared_ptr<const void> alive_;
    RetryBackoff interstitial_retry_;
    RetryBackoff rewarded_retry_;
};

// The kept instance, for the title that also starts the SDK. A caller that finds none stops at
// that call, as with ads(engine).
MobAdsNetwork& ad_glue(Engine& engine);

} // namespace lm::game
