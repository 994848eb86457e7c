// Stage 4 as the player sees it over time: each wall piece flying in to the supply spot a
// second after the last one is in, the hint arrow bobbing where it is sent, and "Next".
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

// The hint arrow bobs 0.2 down and back from where it is put, half a second each way.
Move bob(std::string what, When when, double x, double y, std::optional<When> until = {}) {
    return {.what = std::move(what),
            .object = "Arrow",
            .when = std::move(when),
            .time = 0.5,
            .ease = easeOutSine,
            .to_x = x,
            .to_y = y - 0.2,
            .loop = Loop::PingPong,
            .from = std::pair{x, y},
            .until = std::move(until)};
}

// A piece flies in a second after the drop before it (its "tsk"); the first at the start.
Move fly_in(std::string part, When when, double delay) {
    return {.what = part + " flies in",
            .object = part,
            .when = std::move(when),
            .delay = delay,
            .time = 1,
            .ease = easeOutElastic,
            .to_x = 0.1223,
            .to_y = 0.8};
}

TEST(Stage4Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    hold_play_to(
        4,
        {
            fly_in("wall", scene_start(), 0),
            fly_in("LeftW", on_sound("tsk", 1), 1),
            fly_in("RightW", on_sound("tsk", 2), 1),
            fly_in("BW1", on_sound("tsk", 3), 1),
            fly_in("L1", on_sound("tsk", 4), 1),
            fly_in("L2", on_sound("tsk", 5), 1),
            // Pressed, the arrow goes over the piece's place, and bobs on, hidden, after the drop.
            bob("the arrow over the wall's place", on_sound("click", 1), -0.0816, -1.174,
                after("LeftW flies in")),
            bob("the arrow over the last piece's place", on_sound("click", 6), 4.47, 0.3),
            {.what = "\"Next\" comes in",
             .object = "Next",
             .when = on_sound("tsk", 6),
             .time = 1,
             .ease = easeOutElastic,
             .to_x = 4.01,
             .to_y = 2.2},
        });
}

} // namespace
} // namespace lm::testing::timeline
