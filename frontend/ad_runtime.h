#pragma once
// The ad SDK of one run and what ties it to the game's frames: our offline SDK on its own
// thread, the queue that brings its events to the main thread, and the SDK's trace.
//
// Once a frame, before the game's frame, begin_frame() lets the SDK catch up and runs the
// handlers it posted. Headless runs follow the game's clock, so a run is the same every time:
//     clock.advance_to(game time); sdk.settle(); queue.drain(); trace the SDK's events
#include "ads/ad_event_log.h"
#include "ads/clock.h"
#include "ads/main_thread_queue.h"
#include "ads/offline_sdk.h"

#include <functional>
#include <memory>

namespace lm::game {

class AdRuntime {
  public:
    // follow_game_time: the SDK's clock only moves in begin_frame, to the game's time
    // (headless runs and tests); otherwise it runs in real time (the window).
    AdRuntime(ads::OfflineSettings settings, bool follow_game_time);
    ~AdRuntime();
    AdRuntime(const AdRuntime&) = delete;
    AdRuntime& operator=(const AdRuntime&) = delete;

    ads::Sdk& sdk() { return *sdk_; }
    ads::OfflineSdk& offline() { return *sdk_; }
    ads::MainThreadQueue& queue() { return queue_; }
    bool follows_game_time() const { return clock_ != nullptr; }

    // Moves the SDK's clock to `game_time` (when it follows the game), waits until everything
    // due by then has been delivered, then runs the posted handlers on this thread.
    void begin_frame(double game_time);

    // Hands the SDK's trace since the last call to on_event, oldest first. begin_frame calls
    // it, and so does the glue after each of its calls into the SDK, so the ad events keep
    // their order with the game's log lines.
    void flush_events();
    std::function<void(const ads::AdEvent&)> on_event;

  private:
    std::shared_ptr<ads::ManualClock> clock_;
    ads::MainThreadQueue queue_; // before the SDK: its thread posts here until it is joined
    std::unique_ptr<ads::OfflineSdk> sdk_;
};

} // namespace lm::game
