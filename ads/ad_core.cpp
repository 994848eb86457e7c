/*
 * Routes one queued delivery to the matching slot of the ad's events. If destroy() comes just
 * after the flag is read, the slot's lock settles it: detach() waits for a running fire(), and an
 * empty slot drops the event.
 */
#include "ads/ad_core.h"

namespace lm::ads::detail {

void deliver(const AdCore& ad, Callback which, const std::string& message, const Reward& reward) {
    if (ad.destroyed) return;
    const AdEvents& e = ad.events;
    switch (which) {
    case Callback::Loaded:
        e.loaded.fire();
        break;
    case Callback::FailedToLoad:
        e.failed_to_load.fire(message);
        break;
    case Callback::Opening:
        e.opening.fire();
        break;
    case Callback::FailedToShow:
        e.failed_to_show.fire(message);
        break;
    case Callback::EarnedReward:
        e.earned_reward.fire(reward);
        break;
    case Callback::Closed:
        e.closed.fire();
        break;
    case Callback::LeavingApplication:
        e.leaving_application.fire();
        break;
    }
}

} // namespace lm::ads::detail
