// The pillars' fade-in sequences, on a small world: each waits its first time, then adds 0.01
// of alpha every 0.01 s (never more than one step a frame) until the pillar is opaque.
#include "stages/stage3/scene3.h"
#include "tests/support/world_fixture.h"

#include <cmath>

namespace lm::testing {
namespace {

struct Fade {
    const char* step;
    const char* pillar;
    double first_wait;
};
constexpr Fade kFades[] = {{"A", "pilr1", 1}, {"B", "pilr2", 1}, {"C", "pilr3", 1},
                           {"D", "pilr4", 1}, {"E", "pilr5", 3}, {"F", "pilr6", 3},
                           {"G", "pilr7", 1}, {"H", "pilr8", 1}};

class PillarFade : public WorldFixture {
  protected:
    void SetUp() override {
        sprite("CF1", {-7, 0, 0}); // the start step flies it in
        for (const Fade& f : kFades)
            sprite(f.pillar, {0, 0, 0}, false, 6).get<Sprite>()->color = {1, 1, 1, 0};
        controller = &engine.world().create("Scene3");
        controller->add<game::Scene3>();
    }
    void frame(int fps) { engine.frame(1.0 / fps); }
    float alpha(const char* pillar) { return engine.find(pillar).get<Sprite>()->color.a; }

    GameObject* controller = nullptr;
};

TEST_F(PillarFade, EachWaitsItsTimeThenStepsAHundredthEveryHundredthOfASecond) {
    // At 30 and 60 frames a second a step is due every frame; at 200, every other frame.
    for (const int fps : {30, 60, 200}) {
        for (const Fade& f : kFades) {
            SCOPED_TRACE(std::string(f.step) + " at " + std::to_string(fps) + " fps");
            engine.find(f.pillar).get<Sprite>()->color = {1, 1, 1, 0};
            frame(fps);
            ASSERT_EQ(engine.call_step(*controller, f.step), 1);
            const double started = engine.time();
            // Nothing until the first wait is over.
            while (engine.time() + 1.0 / fps < started + f.first_wait - 1e-6) {
                frame(fps);
                ASSERT_EQ(alpha(f.pillar), 0.0f) << "at " << engine.time() - started << " s";
            }
            int frames = 0;
            while (alpha(f.pillar) == 0 && frames < 3) {
                frame(fps);
                ++frames;
            }
            ASSERT_NEAR(alpha(f.pillar), 0.01f, 1e-6) << "the first step comes with the wait";
            EXPECT_LE(engine.time() - started, f.first_wait + 1.5 / fps + 1e-6);
            // Then one step of 0.01 for every 0.01 s, at most one a frame, until opaque.
            const int frames_per_step = fps > 100 ? 2 : 1;
            int steps = 1;
            frames = 0;
            float last = alpha(f.pillar);
            while (alpha(f.pillar) < 1 && frames < 1000) {
                frame(fps);
                ++frames;
                const float now = alpha(f.pillar);
                if (now != last) {
                    EXPECT_NEAR(now - last, 0.01f, 1e-5);
                    ++steps;
                }
                last = now;
            }
            EXPECT_GE(steps, 100);
            EXPECT_LE(steps, 101);
            EXPECT_NEAR(frames, (steps - 1) * frames_per_step, frames_per_step);
            // Opaque: the sequence is over.
            for (int i = 0; i < 10; ++i)
                frame(fps);
            EXPECT_EQ(alpha(f.pillar), last);
            EXPECT_EQ(engine.find(f.pillar).get<Sprite>()->color.r, 1.0f);
        }
    }
}

TEST_F(PillarFade, AnAlreadyOpaquePillarIsLeftAsItIs) {
    const Color grey{0.6f, 0.6f, 0.65f, 1};
    for (const Fade& f : kFades)
        engine.find(f.pillar).get<Sprite>()->color = grey;
    frame(60);
    for (const Fade& f : kFades)
        engine.call_step(*controller, f.step);
    for (int i = 0; i < 4 * 60; ++i)
        frame(60);
    for (const Fade& f : kFades)
        EXPECT_EQ(engine.find(f.pillar).get<Sprite>()->color, grey) << f.pillar;
}

} // namespace
} // namespace lm::testing
