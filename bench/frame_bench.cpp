// One Engine::frame over a busy scene of 1,000 objects built in code: sprites everywhere, a
// third of them with colliders (a few of those triggers), some parented, a few tweening for
// ever and a few with a per-frame component. Nothing is drawn: this is the engine's own cost.
#include "engine/content/content.h"
#include "engine/engine.h"
#include "engine/sprite/sprite.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

constexpr int kObjects = 1000;
constexpr double kFrame = 1.0 / 60;

// Turns its object a little every frame, as the game's rocking buttons do.
class Spin final : public lm::Component {
  public:
    static constexpr std::string_view kType = "Spin";
    std::string_view type_name() const override { return kType; }
    void update() override {
        lm::Vec3 r = object().local_rotation();
        r.z += 90 * static_cast<float>(engine().delta_time());
        object().set_local_rotation(r);
    }
};

// Who gets what, by index: one row per feature, every `every`-th object from `first`.
struct Share {
    int every, first;
    bool has(int i) const { return i % every == first; }
};
constexpr Share kCollider{3, 0};
constexpr Share kTrigger{250, 3};   // 4 triggers, each tested against every body
constexpr Share kChild{10, 1};      // parented to the object before it
constexpr Share kMoveTween{50, 2};  // 20 ping-pong moves
constexpr Share kTurnTween{100, 5}; // 10 endless turns
constexpr Share kSpin{100, 7};      // 10 per-frame components

class Stage {
  public:
    Stage() : engine_(content_) {
        collection_.name = "bench";
        collection_.sprites.push_back({"brick", "art/brick.svg", {1, 0.5f}, {0.5f, 0.5f}, {}});
        const lm::SpriteDef* brick = &collection_.sprites.front();
        lm::GameObject* previous = nullptr;
        for (int i = 0; i < kObjects; ++i)
            build(i, brick, previous);
        engine_.frame(kFrame); // starts every component, outside the timing
    }
    lm::Engine& engine() { return engine_; }

  private:
    void build(int i, const lm::SpriteDef* brick, lm::GameObject*& previous) {
        lm::GameObject& obj = engine_.world().create("part" + std::to_string(i));
        const auto col = static_cast<float>(i % 40), row = static_cast<float>(i / 40);
        obj.set_local_position({col * 0.25f - 5, row * 0.3f - 3.75f, 0});
        if (kChild.has(i) && previous) obj.set_parent(previous);
        auto& sprite = obj.add<lm::Sprite>(&collection_, brick);
        sprite.order = i % 8;
        if (kCollider.has(i) || kTrigger.has(i)) {
            auto& box = obj.add<lm::BoxCollider>();
            box.box = {{0, 0}, {1, 0.5f}};
            box.trigger = kTrigger.has(i);
        }
        if (kMoveTween.has(i)) {
            const lm::Vec3 p = obj.local_position();
            engine_.move(obj, lm::Vec2{p.x + 1, p.y + 0.5f})
                .time(1.5f)
                .ease(lm::ease::out_elastic)
                .ping_pong();
        }
        if (kTurnTween.has(i)) engine_.rotate_z(obj, 360).time(2).repeat();
        if (kSpin.has(i)) obj.add<Spin>();
        previous = &obj;
    }

    lm::Content content_{"."};
    lm::SpriteCollection collection_;
    lm::Engine engine_;
};

void engine_frame(benchmark::State& state) {
    Stage stage;
    lm::Engine& engine = stage.engine();
    for (auto _ : state)
        engine.frame(kFrame);
    if (engine.tweens().active_count() != 30) state.SkipWithError("a tween stopped");
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(engine_frame)->Name("engine_frame/1000_objects")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
