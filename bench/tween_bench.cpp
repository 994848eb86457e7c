// One tween update over many moving objects: our TweenSystem against tweeny doing the same
// work, an elastic-out move written into the object's local position. Two cases, each with the
// same work on both sides: one eased value per tween (x only), and a move of x and y. Ours
// eases a tween's progress once and places every axis from it; tweeny eases each of its
// values, so the two-axis case costs it two easings. Tweens are made once, before timing;
// each iteration is one 60 Hz frame.
#include "engine/content/content.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameMs = 16;
// Long enough that no tween of ours finishes however many iterations the library picks.
constexpr float kOurDuration = 100000;
// tweeny keeps durations in 16 bits of milliseconds, so its tweens are rewound (untimed) just
// before they would reach the end and drop into its cheap clamped branch.
constexpr std::uint16_t kTweenyMs = 60000;
constexpr int kTweenyStepsBeforeRewind = kTweenyMs / kFrameMs - 10;

struct Move {
    lm::Vec3 from, to;
};

// Spread over the stage, each going a different way, so no two tweens do identical sums.
Move move_of(int i) {
    const float fx = static_cast<float>(i % 97) * 0.1f - 4.8f;
    const float fy = static_cast<float>(i % 61) * 0.1f - 3.0f;
    return {{fx, fy, 0}, {-fy * 0.7f, fx * 0.5f, 0}};
}

// Root objects in a real world, shared by both sides so they write into the same kind of
// memory.
class Scene {
  public:
    explicit Scene(int count) : engine_(content_) {
        objects_.reserve(count);
        for (int i = 0; i < count; ++i) {
            lm::GameObject& obj = engine_.world().create("mover" + std::to_string(i));
            obj.set_local_position(move_of(i).from);
            objects_.push_back(&obj);
        }
    }
    const std::vector<lm::GameObject*>& objects() const { return objects_; }

  private:
    lm::Content content_{"."};
    lm::Engine engine_;
    std::vector<lm::GameObject*> objects_;
};

using Clock = std::chrono::steady_clock;

// `timed` is the loop's own clock with any untimed pauses taken out; the library's counters
// cannot print a plain "nanoseconds per item".
void report(benchmark::State& state, int count, Clock::duration timed) {
    const auto updated = static_cast<double>(state.iterations()) * count;
    state.SetItemsProcessed(static_cast<std::int64_t>(updated));
    state.counters["ns_per_tween"] =
        std::chrono::duration<double, std::nano>(timed).count() / updated;
}

template <int Axes> void ours(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count);
    lm::TweenSystem tweens;
    for (int i = 0; i < count; ++i) {
        lm::TweenSpec plan;
        plan.kind = lm::TweenKind::Move;
        plan.axes = Axes == 1 ? lm::axis::X : lm::axis::XY;
        plan.to = move_of(i).to;
        plan.duration = kOurDuration;
        plan.ease = lm::ease::out_elastic;
        plan.space = lm::Space::Local;
        tweens.start(*scene.objects()[i], std::move(plan));
    }
    std::vector<lm::TweenCompletion> done;
    // Each update is a frame of its own, as in the engine: a tween does not advance in the
    // frame that started it.
    std::uint64_t frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        tweens.begin_frame(++frame);
        tweens.update(kFrame, done);
        tweens.end_frame();
        done.clear();
    }
    const auto timed = Clock::now() - start;
    if (tweens.active_count() != static_cast<std::size_t>(count))
        state.SkipWithError("a tween finished during the run");
    const lm::Vec3 at = scene.objects().back()->local_position();
    if (at.x == move_of(count - 1).from.x) state.SkipWithError("the tweens did not move");
    report(state, count, timed);
    tweens.clear();
}

// tweeny's tween of one value (x) or of two (x and y).
auto tweeny_move(const Move& m, std::integral_constant<int, 1>) {
    return tweeny::from(m.from.x).to(m.to.x).during(kTweenyMs).via(tweeny::easing::elasticOut);
}
auto tweeny_move(const Move& m, std::integral_constant<int, 2>) {
    return tweeny::from(m.from.x, m.from.y)
        .to(m.to.x, m.to.y)
        .during(kTweenyMs)
        .via(tweeny::easing::elasticOut);
}

template <int Axes> void tweeny_baseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count);
    using Tween = decltype(tweeny_move(Move{}, std::integral_constant<int, Axes>{}));
    std::vector<Tween> tweens;
    tweens.reserve(count);
    for (int i = 0; i < count; ++i)
        tweens.push_back(tweeny_move(move_of(i), std::integral_constant<int, Axes>{}));
    const std::vector<lm::GameObject*>& objects = scene.objects();
    int steps = 0;
    Clock::duration rewinding{};
    const auto start = Clock::now();
    for (auto _ : state) {
        if (++steps == kTweenyStepsBeforeRewind) {
            state.PauseTiming();
            const auto paused = Clock::now();
            for (auto& t : tweens)
                t.seek(0.0f, true);
            steps = 0;
            rewinding += Clock::now() - paused;
            state.ResumeTiming();
        }
        for (int i = 0; i < count; ++i) {
            lm::Vec3 p = objects[i]->local_position();
            if constexpr (Axes == 1) {
                p.x = tweens[i].step(kFrameMs);
            } else {
                const auto& v = tweens[i].step(kFrameMs);
                p.x = v[0];
                p.y = v[1];
            }
            objects[i]->set_local_position(p);
        }
    }
    report(state, count, Clock::now() - start - rewinding);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Registered by case and size so each pair prints next to each other.
    for (const int count : {10'000, 100'000}) {
        benchmark::RegisterBenchmark("tween_update/1_axis/ours", ours<1>)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("tween_update/1_axis/tweeny", tweeny_baseline<1>)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const int count : {10'000, 100'000}) {
        benchmark::RegisterBenchmark("tween_update/2_axes/ours", ours<2>)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("tween_update/2_axes/tweeny", tweeny_baseline<2>)
            ->Arg(count)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
