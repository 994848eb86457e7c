// The SDK's own thread against the game's main thread, in real time (as in the window): every
// handler of the glue runs on the main thread, brought over by the queue, while the SDK thread
// keeps delivering. Run under ThreadSanitizer too (see tools/test.sh).
#include "tests/support/title_fixture.h"

#include <chrono>
#include <thread>

namespace lm::testing {
namespace {

class ThreadWatch final : public EngineObserver {
  public:
    std::vector<std::thread::id> log_threads;
    void on_log(std::string_view) override { log_threads.push_back(std::this_thread::get_id()); }
};

TEST(AdThreads, HandlersRunOnTheMainThreadWhileTheSdkThreadDelivers) {
    Content content(LM_ASSET_DIR);
    app::register_game(content.registry());
    ads::OfflineSettings s;
    s.init_latency = 0.01;
    s.load_latency = 0.005;
    s.auto_close_after = 0.01;
    s.units = {{"flaky", ads::UnitBehaviour::fail("No fill")}};
    game::GameSettings g;
    g.interstitial_ids = {"lm-test-interstitial", "flaky"};
    game::use_settings(g);
    auto runtime = std::make_unique<game::AdRuntime>(s, false); // the SDK on real time
    game::MobAdsNetwork::use_runtime(runtime.get());
    auto engine = std::make_unique<Engine>(content);
    ThreadWatch watch;
    engine->add_observer(watch);
    std::vector<std::thread::id> sdk_threads;
    runtime->on_event = [&](const ads::AdEvent&) {
        sdk_threads.push_back(std::this_thread::get_id());
    };
    engine->load_scene(0);

    // Frames of real time; the game asks for an ad whenever one is ready, so the SDK thread
    // loads, shows, closes and fails while the main thread runs frames and drains the queue.
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    int shown = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        const auto now = std::chrono::steady_clock::now();
        runtime->begin_frame(engine->time());
        engine->frame(std::chrono::duration<double>(now - last).count());
        last = now;
        if (game::MobAdsNetwork::instance && game::MobAdsNetwork::interstitial &&
            game::MobAdsNetwork::interstitial->is_loaded()) {
            game::MobAdsNetwork::instance->ShowInterstitial();
            ++shown;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto main = std::this_thread::get_id();
    // Shown, closed, the failing unit tried, a second later the first again, shown, closed.
    EXPECT_GE(shown, 2);
    long closes = 0, failures = 0;
    for (const auto& l : engine->log_lines()) {
        closes += l == "HandleInterstitialClosed event received";
        failures += l == "HandleInterstitialFailedToLoad event received with message: No fill";
    }
    EXPECT_GE(closes, 2);
    EXPECT_GE(failures, 1);
    ASSERT_FALSE(watch.log_threads.empty());
    for (auto id : watch.log_threads)
        EXPECT_EQ(id, main);
    for (auto id : sdk_threads)
        EXPECT_EQ(id, main) << "the trace is written on the main thread";

    runtime->on_event = nullptr;
    engine.reset();
    game::MobAdsNetwork::use_runtime(nullptr);
    runtime.reset();
    game::use_settings({});
}

} // namespace
} // namespace lm::testing
