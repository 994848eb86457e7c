/*
 * Simulates an ad network: calls from ad objects change the ad table and the current card under
 * mutex_, write the trace, and schedule what the game should hear about. A load passes through the
 * scheduler twice, first to finish at its due time and then to deliver its callback. Jobs find ads
 * by id or weak reference, so they must expect the ad to be gone.
 */
#include "ads/offline_sdk.h"

#include "ads/test_units.h"

#include <utility>

namespace lm::ads {

using detail::Callback;

OfflineSdk::OfflineSdk(OfflineSettings settings, std::shared_ptr<Clock> clock)
    : settings_(std::move(settings)), scheduler_(std::move(clock)) {}

OfflineSdk::~OfflineSdk() {
    std::lock_guard lock(mutex_);
    // Ads that outlive the SDK get a null pointer here, so their later calls, destroy() included,
    // stop at the ad object.
    for (auto& [id, ad] : ads_)
        if (auto core = ad.core.lock()) core->sdk = nullptr;
}

void OfflineSdk::initialize(InitCallback done) {
    std::lock_guard lock(mutex_);
    if (initialized_) {
        // Still asynchronous, like the first time.
        scheduler_.at(scheduler_.now(), [done = std::move(done)] {
            if (done) done(InitStatus{true, "Offline ads ready"});
        });
        return;
    }
    // Calls made before init completes share one timer: with a latency of 0.5, calls at 0 and 0.2
    // are both answered at 0.5.
    init_waiting_.push_back(std::move(done));
    if (init_started_) return;
    init_started_ = true;
    scheduler_.at(scheduler_.now() + from_seconds(settings_.init_latency),
                  [this] { finish_init(); });
}

// Takes mutex_ itself, so call it without the lock. The callbacks run after it is released and may
// call back into the SDK.
void OfflineSdk::finish_init() {
    std::vector<InitCallback> waiting;
    {
        std::lock_guard lock(mutex_);
        initialized_ = true;
        waiting.swap(init_waiting_);
    }
    for (const InitCallback& done : waiting)
        if (done) done(InitStatus{true, "Offline ads ready"});
}

bool OfflineSdk::is_initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void OfflineSdk::set_ios_app_pause_on_background(bool pause) {
    std::lock_guard lock(mutex_);
    ios_pause_ = pause;
}

bool OfflineSdk::ios_app_pause_on_background() const {
    std::lock_guard lock(mutex_);
    return ios_pause_;
}

void OfflineSdk::settle() { scheduler_.settle(); }

std::vector<RecordedRequest> OfflineSdk::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The time is passed in rather than read from the clock, so a delayed event is logged at the
// moment it was due.
void OfflineSdk::log(Micros time, AdEventType type, const Ad& ad, std::string message) {
    log_.add(AdEvent{to_seconds(time), type, ad.kind, ad.unit, std::move(message)});
}

// The job holds no strong reference while it waits and doesn't take mutex_ when it runs, so a
// handler may call load() or show() on its ad without deadlocking on that lock.
void OfflineSdk::send(Micros due, const Ad& ad, Callback which, std::string message) {
    scheduler_.at(due,
                  [core = ad.core, which, message = std::move(message), reward = settings_.reward] {
                      if (auto alive = core.lock()) detail::deliver(*alive, which, message, reward);
                  });
}

// Worked out afresh on each call, not stored. Callers compare the answer before and after a change
// to see whether the banner has just appeared.
bool OfflineSdk::banner_on_screen(const Ad& ad) const {
    if (ad.kind != AdKind::Banner || !ad.banner_wanted) return false;
    auto core = ad.core.lock();
    return core && core->loaded;
}

// Several banners may be up; the one that came on screen last is drawn.
const OfflineSdk::Ad* OfflineSdk::top_banner() const {
    const Ad* top = nullptr;
    for (const auto& [id, ad] : ads_)
        if (banner_on_screen(ad) && (!top || ad.banner_since > top->banner_since)) top = &ad;
    return top;
}

void OfflineSdk::ad_created(const CorePtr& core) {
    std::lock_guard lock(mutex_);
    // The table keeps a weak reference, so it doesn't prolong the ad's life. Kind and unit are
    // copied in, which lets log() work without locking the core.
    const Ad& ad = ads_[core->id] = Ad{core, core->kind, core->unit};
    log(scheduler_.now(), AdEventType::Created, ad);
}

void OfflineSdk::ad_load(const CorePtr& core, const AdRequest& request) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(core->id);
    if (it == ads_.end()) return;
    const Micros now = scheduler_.now();
    requests_.push_back({core->kind, core->unit, request});
    log(now, AdEventType::LoadRequested, it->second);

    // The outcome is fixed at the time of the call and only its announcement waits: a load at 0.5
    // with a latency of 0.3 is due at 0.8.
    LoadOutcome outcome = load_outcome(settings_, core->kind, core->unit);
    const Micros due = now + from_seconds(outcome.latency);
    scheduler_.at(due, [this, id = core->id, due, outcome = std::move(outcome)] {
        // finish_load() expects the lock, and this job runs after ad_load() has released it.
        std::lock_guard lock(mutex_);
        finish_load(id, due, outcome.fills, outcome.message);
    });
}

void OfflineSdk::finish_load(std::uint64_t id, Micros due, bool fills, const std::string& message) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return; // destroyed meanwhile
    Ad& ad = it->second;
    auto core = ad.core.lock();
    if (!core) return;
    // A failure leaves the loaded flag alone, so an ad filled by an earlier load can still be
    // shown.
    if (!fills) {
        log(due, AdEventType::FailedToLoad, ad, message);
        send(due, ad, Callback::FailedToLoad, message);
        return;
    }
    // Must be read before the loaded flag is set. Reloading a banner that is already up then logs
    // no second Shown and doesn't move it above newer ones.
    const bool was_on_screen = banner_on_screen(ad);
    core->loaded = true;
    log(due, AdEventType::Loaded, ad);
    if (!was_on_screen && banner_on_screen(ad)) {
        ad.banner_since = next_serial_++;
        log(due, AdEventType::Shown, ad);
    }
    send(due, ad, Callback::Loaded);
}

void OfflineSdk::ad_show(const CorePtr& core) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(core->id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.kind != AdKind::Banner) {
        show_full_screen(core, ad);
        return;
    }
    const bool was_on_screen = banner_on_screen(ad);
    // If nothing has loaded yet, this only records the wish, and finish_load() logs Shown when the
    // fill arrives.
    ad.banner_wanted = true;
    if (!was_on_screen && banner_on_screen(ad)) {
        ad.banner_since = next_serial_++;
        log(scheduler_.now(), AdEventType::Shown, ad);
    }
}

void OfflineSdk::show_full_screen(const CorePtr& core, Ad& ad) {
    const Micros now = scheduler_.now();
    // Only one card can be up at a time, across both full-screen kinds. A refused ad keeps its
    // loaded flag and can be shown later.
    if (!core->loaded || showing_) {
        // An interstitial that can't show just doesn't; a rewarded ad says why.
        if (ad.kind != AdKind::Rewarded) return;
        std::string why = showing_ ? "Another ad is showing" : "Ad is not loaded";
        log(now, AdEventType::FailedToShow, ad, why);
        send(now, ad, Callback::FailedToShow, std::move(why));
        return;
    }
    core->loaded = false; // used up
    const std::uint64_t serial = next_serial_++;
    showing_ = Showing{core->id, serial, ad.kind, ad.unit, now};
    log(now, AdEventType::Shown, ad);
    send(now, ad, Callback::Opening);
    // With 0 no timer is set, and the card stays until close_showing() is called or its ad is
    // destroyed.
    if (settings_.auto_close_after > 0) {
        const Micros due = now + from_seconds(settings_.auto_close_after);
        scheduler_.at(due, [this, serial, due] {
            std::lock_guard lock(mutex_);
            // The card may have changed since the timer was set. With a 5 second limit, card A
            // shown at 10 and closed at 12, then card B shown at 13, A's timer at 15 sees another
            // serial and leaves B up until 18.
            if (showing_ && showing_->serial == serial) close_card(due);
        });
    }
}

void OfflineSdk::close_showing() {
    std::lock_guard lock(mutex_);
    close_card(scheduler_.now());
}

void OfflineSdk::close_card(Micros time) {
    if (!showing_) return;
    // Takes the card down first, so a second close finds nothing and can't grant the reward twice.
    const Showing card = *std::exchange(showing_, std::nullopt);
    auto it = ads_.find(card.ad_id);
    if (it == ads_.end()) return;
    const Ad& ad = it->second;
    // The reward is logged and queued ahead of Closed.
    if (ad.kind == AdKind::Rewarded && settings_.reward_on_close) {
        log(time, AdEventType::RewardEarned, ad);
        send(time, ad, Callback::EarnedReward);
    }
    log(time, AdEventType::Closed, ad);
    send(time, ad, Callback::Closed);
}

void OfflineSdk::ad_hide(const CorePtr& core) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(core->id);
    if (it == ads_.end() || it->second.kind != AdKind::Banner) return;
    Ad& ad = it->second;
    // Logged only if the banner was really up. The loaded flag stays set, so a later show() brings
    // it back without a new load; hiding before the fill keeps it off screen when the fill comes.
    if (banner_on_screen(ad)) log(scheduler_.now(), AdEventType::Hidden, ad);
    ad.banner_wanted = false;
}

void OfflineSdk::ad_destroyed(const CorePtr& core) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(core->id);
    if (it == ads_.end()) return;
    log(scheduler_.now(), AdEventType::Destroyed, it->second);
    // Frees the screen for another ad. No Closed is logged or sent in this case, and the card's
    // pending auto-close finds no matching serial.
    if (showing_ && showing_->ad_id == core->id) showing_.reset();
    ads_.erase(it);
}

void OfflineSdk::tap_banner() {
    std::lock_guard lock(mutex_);
    // The pointer leads into ads_, so it is good only while mutex_ is held.
    const Ad* top = top_banner();
    if (!top) return;
    const Micros now = scheduler_.now();
    log(now, AdEventType::Clicked, *top);
    send(now, *top, Callback::Opening);
    send(now, *top, Callback::LeavingApplication);
    send(now, *top, Callback::Closed);
}

void OfflineSdk::tap_showing() {
    std::lock_guard lock(mutex_);
    if (!showing_) return;
    auto it = ads_.find(showing_->ad_id);
    if (it == ads_.end()) return;
    const Micros now = scheduler_.now();
    log(now, AdEventType::Clicked, it->second);
    // Rewarded ads have no leaving-application event; the card just stays up.
    if (it->second.kind == AdKind::Interstitial)
        send(now, it->second, Callback::LeavingApplication);
}

OverlayState OfflineSdk::overlay() const {
    std::lock_guard lock(mutex_);
    OverlayState state;
    const Ad* top = top_banner();
    // Size and position live only in the core, so it has to be locked to read them. The banner and
    // the card are filled in independently, and both can be reported at once.
    if (auto core = top ? top->core.lock() : nullptr) {
        state.banner_visible = true;
        state.banner_unit = top->unit;
        state.banner_size = core->size;
        state.banner_position = core->position;
    }
    if (showing_) {
        state.showing = showing_->kind;
        state.showing_unit = showing_->unit;
        state.showing_since = to_seconds(showing_->since);
    }
    return state;
}

} // namespace lm::ads
