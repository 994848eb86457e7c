/*
 * Registers an ad's core with the SDK on construction and forwards the ad's calls until destroy().
 * The core's destroyed flag and sdk pointer decide whether a call goes through.
 */
#include "ads/ad_object.h"

#include "ads/sdk.h"

#include <atomic>

namespace lm::ads::detail {

namespace {
std::uint64_t next_ad_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

AdObject::AdObject(Sdk& sdk, AdKind kind, std::string_view unit_id, BannerSize size,
                   BannerPosition position)
    : core_(std::make_shared<AdCore>(&sdk, next_ad_id(), kind, std::string(unit_id), size,
                                     position)) {
    sdk.ad_created(core_);
}

AdObject::~AdObject() { destroy(); }

Sdk* AdObject::sdk() const { return core_->destroyed ? nullptr : core_->sdk.load(); }

void AdObject::load(const AdRequest& request) {
    if (Sdk* s = sdk()) s->ad_load(core_, request);
}

void AdObject::show() {
    if (Sdk* s = sdk()) s->ad_show(core_);
}

void AdObject::hide() {
    if (Sdk* s = sdk()) s->ad_hide(core_);
}

void AdObject::destroy() {
    // Only the first caller gets false back, so the SDK is told once. Setting the flag before
    // detaching also makes deliveries that start after this point return early.
    if (core_->destroyed.exchange(true)) return;
    if (Sdk* s = core_->sdk.load()) s->ad_destroyed(core_);
    // Waits for a handler that is running right now, then drops them all.
    AdEvents& e = core_->events;
    e.loaded.detach();
    e.failed_to_load.detach();
    e.opening.detach();
    e.failed_to_show.detach();
    e.earned_reward.detach();
    e.closed.detach();
    e.leaving_application.detach();
}

} // namespace lm::ads::detail
