#pragma once
// Our own ad SDK: no network, no real ads. Loads fill or fail after a set latency, shown
// ads are drawn by the window as a card with a close button, and everything is logged for
// the game's trace.
//
// Events come from the SDK's own thread, as with a real SDK. With a ManualClock nothing is
// delivered until the main thread advances the clock; settle() then waits until everything
// due has been delivered, so a headless run is the same every time:
//     clock->advance_to(t); sdk.settle(); queue.drain(); ...update the game...
#include "ads/ad_event_log.h"
#include "ads/clock.h"
#include "ads/offline_settings.h"
#include "ads/overlay_state.h"
#include "ads/scheduler.h"
#include "ads/sdk.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lm::ads {

struct RecordedRequest {
    AdKind kind = AdKind::Banner;
    std::string unit;
    AdRequest request;
};

class OfflineSdk final : public Sdk {
  public:
    explicit OfflineSdk(OfflineSettings settings = {},
                        std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>());
    // Joins the SDK thread; undelivered events are dropped. Ad objects still alive become
    // inert.
    ~OfflineSdk() override;
    OfflineSdk(const OfflineSdk&) = delete;
    OfflineSdk& operator=(const OfflineSdk&) = delete;

    void initialize(InitCallback done) override;
    void set_ios_app_pause_on_background(bool pause) override;
    bool ios_app_pause_on_background() const override;
    bool is_initialized() const;

    // Blocks until every event due at or before the clock's current time has been delivered.
    void settle();
    double now() const { return to_seconds(scheduler_.now()); }
    std::thread::id thread_id() const { return scheduler_.thread_id(); }
    const OfflineSettings& settings() const { return settings_; }

    // For the window: what to draw, and the player's taps on it.
    OverlayState overlay() const;
    // The card's close button: a rewarded ad first earns its reward (if the settings say
    // so), then the ad is closed. Does nothing when no card is up.
    void close_showing();
    // The player tapped the banner or the card itself (leaves the app, on a phone).
    void tap_banner();
    void tap_showing();

    // The trace since the last drain, oldest first.
    std::vector<AdEvent> drain_events() { return log_.drain(); }
    // Every load request received, oldest first.
    std::vector<RecordedRequest> requests() const;

  private:
    using CorePtr = std::shared_ptr<detail::AdCore>;

    struct Ad {
        std::weak_ptr<detail::AdCore> core;
        AdKind kind;
        std::string unit;
        bool banner_wanted = true;      // banners show once loaded unless hidden
        std::uint64_t banner_since = 0; // order it came on screen, newest drawn
    };
    struct Showing {
        std::uint64_t ad_id = 0;
        std::uint64_t serial = 0; // tells a stale auto-close from the current card
        AdKind kind = AdKind::Interstitial;
        std::string unit;
        Micros since{};
    };

    void ad_created(const CorePtr& ad) override;
    void ad_load(const CorePtr& ad, const AdRequest& request) override;
    void ad_show(const CorePtr& ad) override;
    void ad_hide(const CorePtr& ad) override;
    void ad_destroyed(const CorePtr& ad) override;

    // All of these expect mutex_ held.
    void log(Micros time, AdEventType type, const Ad& ad, std::string message = {});
    void send(Micros due, const Ad& ad, detail::Callback which, std::string message = {});
    void finish_load(std::uint64_t id, Micros due, bool fills, const std::string& message);
    void show_full_screen(const CorePtr& ad, Ad& entry);
    void close_card(Micros time);
    void finish_init();
    bool banner_on_screen(const Ad& ad) const;
    const Ad* top_banner() const;

    const OfflineSettings settings_;
    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, Ad> ads_;
    std::optional<Showing> showing_;
    std::uint64_t next_serial_ = 1;
    std::vector<RecordedRequest> requests_;
    std::vector<InitCallback> init_waiting_;
    bool init_started_ = false;
    bool initialized_ = false;
    bool ios_pause_ = false;
    AdEventLog log_;
    Scheduler scheduler_; // last: its thread stops before the rest goes
};

} // namespace lm::ads
