#pragma once
// Shared by the ads tests: an offline SDK on a manual clock, and a recorder that notes every
// event an ad delivers (from the SDK thread, hence the lock).
#include "ads/banner_view.h"
#include "ads/interstitial_ad.h"
#include "ads/offline_sdk.h"
#include "ads/rewarded_ad.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lm::ads::testing {

class Recorder {
  public:
    void add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

    // Attaches a handler to every event the ad has.
    template <class Ad> void watch(Ad& ad) {
        ad.on_loaded().attach([this] { add("loaded"); });
        ad.on_failed_to_load().attach([this](std::string m) { add("failed_to_load: " + m); });
        ad.on_opening().attach([this] { add("opening"); });
        ad.on_closed().attach([this] { add("closed"); });
        if constexpr (requires { ad.on_leaving_application(); })
            ad.on_leaving_application().attach([this] { add("leaving_application"); });
        if constexpr (requires { ad.on_failed_to_show(); })
            ad.on_failed_to_show().attach([this](std::string m) { add("failed_to_show: " + m); });
        if constexpr (requires { ad.on_earned_reward(); })
            ad.on_earned_reward().attach([this](Reward r) {
                add("earned_reward: " + r.type + " x" + std::to_string(r.amount));
            });
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
};

// One ad of any kind, so a table of cases can cover all three.
class AnyAd {
  public:
    AnyAd(Sdk& sdk, AdKind kind, const std::string& unit) : kind_(kind) {
        switch (kind) {
        case AdKind::Banner:
            banner_.emplace(sdk, unit);
            break;
        case AdKind::Interstitial:
            interstitial_.emplace(sdk, unit);
            break;
        case AdKind::Rewarded:
            rewarded_.emplace(sdk, unit);
            break;
        }
    }
    template <class F> void visit(F&& f) {
        if (banner_) f(*banner_);
        if (interstitial_) f(*interstitial_);
        if (rewarded_) f(*rewarded_);
    }
    void load(const AdRequest& request = {}) {
        visit([&](auto& ad) { ad.load(request); });
    }
    void show() {
        visit([](auto& ad) { ad.show(); });
    }
    void destroy() {
        visit([](auto& ad) { ad.destroy(); });
    }
    // Banners have no is_loaded(); for them "loaded" means it is on screen.
    bool ready(const OfflineSdk& sdk) const {
        if (banner_) return sdk.overlay().banner_visible;
        return interstitial_ ? interstitial_->is_loaded() : rewarded_->is_loaded();
    }
    AdKind kind() const { return kind_; }

  private:
    AdKind kind_;
    std::optional<BannerView> banner_;
    std::optional<InterstitialAd> interstitial_;
    std::optional<RewardedAd> rewarded_;
};

class OfflineAds : public ::testing::Test {
  protected:
    void start(OfflineSettings settings = {}) {
        sdk = std::make_unique<OfflineSdk>(std::move(settings), clock);
    }
    // Moves the clock and waits until everything due has been delivered.
    void at(double seconds) {
        clock->advance_to(seconds);
        sdk->settle();
    }
    std::vector<std::string> trace() {
        std::vector<std::string> lines;
        for (const AdEvent& e : sdk->drain_events())
            lines.push_back(to_string(e));
        return lines;
    }

    // In this order, so the SDK thread stops before the recorder goes.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Recorder events;
    std::unique_ptr<OfflineSdk> sdk;
};

using Lines = std::vector<std::string>;

} // namespace lm::ads::testing
