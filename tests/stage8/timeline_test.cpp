// Stage 8 as the player sees it over time: the three walls flying in as each is placed, the
// hint arrow's bob, the start button, the hook moving while "Left" and "Up" are held, the
// crane driving off with the roof set, and the buttons going and "Next" coming.
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

Move fly(std::string what, std::string part, When when, double x, double y, Ease ease,
         double time = 1) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .time = time,
            .ease = ease,
            .to_x = x,
            .to_y = y};
}
Move wall(std::string part, When when) {
    return fly(part + " flies in", part, std::move(when), -0.0447, -0.72, easeOutElastic);
}

TEST(Stage8Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // Clicks: 1-3 the walls pressed (the start button is silent), 4 and 5 "Left" pressed and
    // released, 6 "Up" pressed; "tsk" 4 sets the roof.
    hold_play_to(
        8,
        {
            wall("upperW1", scene_start()),
            wall("upperW2", on_burst("ts")),
            wall("backWall", on_burst("ts2")),
            {.what = "the arrow over the first wall's place",
             .object = "Arrow",
             .when = on_sound("click", 1),
             .time = 0.5,
             .ease = easeOutSine,
             .to_x = 3.34,
             .to_y = 0.86,
             .loop = Loop::PingPong,
             .from = std::pair{3.34, 1.06},
             .until = after("upperW2 flies in")},
            fly("the start button flies in", "btn", on_burst("strtsk"), 2.88, -0.8655,
                easeOutElastic),
            {.what = "the hook while \"Left\" is held",
             .object = "Crane3",
             .when = on_sound("click", 4),
             .time = 1,
             .to_x = 0.31,
             .to_y = kStays,
             .prop = Prop::Local,
             .until = on_sound("click", 5)},
            {.what = "the hook while \"Up\" is held",
             .object = "Crane3",
             .when = on_sound("click", 6),
             .time = 3,
             .to_x = kStays,
             .to_y = 2.36,
             .prop = Prop::Local,
             .until = on_sound("tsk", 4)},
            // Far enough that nothing of the crane stays in view (x 10.7, not 9.71).
            fly("the crane drives off", "Crane", on_sound("tsk", 4), 10.7, 1.61, linear, 2),
            fly("\"Left\" goes", "Left", after("the crane drives off"), -8.42, -1.14,
                easeOutElastic),
            fly("\"Up\" goes", "Up", after("the crane drives off"), -7.93, -0.53, easeOutElastic),
            fly("\"Next\" comes in", "Next", after("the crane drives off"), 4.19, 2.1337,
                easeOutElastic),
        });
}

} // namespace
} // namespace lm::testing::timeline
