#include "frontend/ad_runtime.h"

namespace lm::game {

AdRuntime::AdRuntime(ads::OfflineSettings settings, bool follow_game_time) {
    if (follow_game_time) {
        clock_ = std::make_shared<ads::ManualClock>();
        sdk_ = std::make_unique<ads::OfflineSdk>(std::move(settings), clock_);
    } else {
        sdk_ = std::make_unique<ads::OfflineSdk>(std::move(settings));
    }
}

AdRuntime::~AdRuntime() {
    sdk_.reset(); // joins the SDK thread before the queue goes
}

void AdRuntime::begin_frame(double game_time) {
    if (clock_) clock_->advance_to(game_time);
    sdk_->settle();
    flush_events(); // what the SDK did by itself comes before what the handlers do about it
    queue_.drain();
    flush_events();
}

void AdRuntime::flush_events() {
    for (const ads::AdEvent& e : sdk_->drain_events())
        if (on_event) on_event(e);
}

} // namespace lm::game
