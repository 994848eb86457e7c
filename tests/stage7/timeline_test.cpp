// Stage 7 as the player sees it over time: the start button sliding in and out, the crane
// driving in, the arrow buttons flying in, the hook moving while "Left" is held, the crane
// driving off with the roof set, and the buttons going and "Next" coming.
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

TEST(Stage7Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // Clicks: 1 the start button, 2 "Left" pressed, 3 "Left" released; "End" when the roof
    // is set.
    hold_play_to(
        7,
        {
            fly("the start button slides in", "btn", scene_start(), 3.09, -1.155, linear),
            fly("the crane drives in", "C", on_sound("click", 1), 4.6, 0.69, linear),
            fly("the start button slides out", "btn", after("the crane drives in"), 6.05, -1.155,
                linear),
            fly("\"Left\" flies in", "Left", after("the crane drives in"), -3.32, -1.14,
                easeOutElastic),
            fly("\"Right\" flies in", "Right", after("the crane drives in"), -2.252, -1.14,
                easeOutElastic),
            fly("\"Up\" flies in", "Up", after("the crane drives in"), -2.8, -0.53, easeOutElastic),
            fly("\"Down\" flies in", "Down", after("the crane drives in"), -2.73, -1.71,
                easeOutElastic),
            {.what = "the hook while \"Left\" is held",
             .object = "C3",
             .when = on_sound("click", 2),
             .time = 1,
             .to_x = -2.81,
             .to_y = kStays,
             .prop = Prop::Local,
             .until = on_sound("click", 3)},
            fly("the crane drives off", "C", on_sound("End"), 10.09, 0.69, linear, 2),
            fly("\"Left\" goes", "Left", after("the crane drives off"), -8.42, -1.14,
                easeOutElastic),
            fly("\"Down\" goes", "Down", after("the crane drives off"), -7.414, -1.14,
                easeOutElastic),
            fly("\"Next\" comes in", "Next", after("the crane drives off"), 3.81, 2.316,
                easeOutElastic),
        });
}

} // namespace
} // namespace lm::testing::timeline
