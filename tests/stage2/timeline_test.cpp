// Stage 2 as the player sees it over time: the pegs and the hammer flying in, the hammer's
// bouts and its moves between the pegs, the string carried round the plot at its steady pace,
// the hint arrow's bob, and "Next".
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

constexpr double kSupplyX = -0.12, kSupplyY = -0.37;

Move fly_in(std::string what, std::string part, When when, double delay, double x = kSupplyX,
            double y = kSupplyY) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .delay = delay,
            .time = 1,
            .ease = easeOutElastic,
            .to_x = x,
            .to_y = y};
}

// A bout: the hammer swings to `angle` and back, half a second each way, until its stop step
// 3 s after the bout began.
Move bout(std::string what, When when, double angle) {
    return {.what = std::move(what),
            .object = "Hmmr",
            .when = std::move(when),
            .time = 0.5,
            .ease = easeInBounce,
            .to_x = angle,
            .prop = Prop::Angle,
            .loop = Loop::PingPong,
            .stopped_after = 3};
}

// A carrier takes the string along one side at 3 units a second.
Move side(std::string what, std::string carrier, When when, double x, double y) {
    return {.what = std::move(what),
            .object = std::move(carrier),
            .when = std::move(when),
            .to_x = x,
            .to_y = y,
            .speed = 3};
}

TEST(Stage2Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    hold_play_to(
        2,
        {
            fly_in("S1 flies in", "S1", scene_start(), 0),
            fly_in("S2 flies in", "S2", on_sound("tsk", 1), 0.5),
            fly_in("S3 flies in", "S3", on_burst("ts2"), 0.5),
            fly_in("S4 flies in", "S4", on_burst("ts3"), 0.5),
            {.what = "the arrow over S1's corner",
             .object = "Arrow",
             .when = on_sound("click", 1),
             .time = 0.5,
             .ease = easeOutSine,
             .to_x = -4.1,
             .to_y = -1.13,
             .loop = Loop::PingPong,
             .from = std::pair{-4.1, -0.93},
             .until = after("S2 flies in")},
            fly_in("the hammer flies in", "Hmmr", on_burst("ts4"), 0.5),
            // Cycle 1, on S1: the drop starts "Hmr" and the first bout.
            bout("bout 1 on S1", on_sound("Hmr", 1), -14.23),
            fly_in("down to S1's second spot", "Hmmr", after("bout 1 on S1"), 0, -3.06, -2.26),
            bout("bout 2 on S1", on_sound("Hmr", 2), -14.23),
            fly_in("back to the supply spot", "Hmmr", on_sound("tsk", 5), 0.5),
            // Cycle 2, on S3.
            bout("bout 1 on S3", on_sound("Hmr", 3), -14.23),
            fly_in("down to S3's second spot", "Hmmr", after("bout 1 on S3"), 0.5, -2.52, -0.4),
            fly_in("back, beside the supply spot", "Hmmr", on_sound("tsk", 6), 1, -0.8665, -0.3999),
            {.what = "the hammer turns round",
             .object = "Hmmr",
             .when = on_sound("tsk", 6),
             .time = 0.5,
             .ease = easeOutElastic,
             .to_x = -1,
             .prop = Prop::Scale},
            // Cycles 3 and 4, mirrored, on S4 and S2.
            bout("bout 1 on S4", on_sound("Hmr", 5), 14.23),
            fly_in("down to S4's second spot", "Hmmr", after("bout 1 on S4"), 0.5, 2.42, -0.3313),
            fly_in("back for S2", "Hmmr", on_sound("tsk", 7), 0.5, -0.8665, -0.3999),
            bout("bout 1 on S2", on_sound("Hmr", 7), 14.23),
            fly_in("down to S2's second spot", "Hmmr", after("bout 1 on S2"), 0, 3.012, -2.23),
            bout("bout 2 on S2", on_sound("Hmr", 8), 14.23),
            fly_in("the hammer leaves", "Hmmr", on_sound("tsk", 8), 0, 5.4, -2.3),
            // The string.
            fly_in("the spool flies in", "thread", after("the hammer leaves"), 0),
            side("the string along the front", "DepthMask", on_sound("tsk", 9), 5.43, -1.8853),
            fly_in("the spool comes back", "thread", after("the string along the front"), 0),
            side("the string up the right", "DepthMask2", on_sound("tsk", 10), 3.48, 0.21),
            side("the string along the back", "DepthMask3", on_sound("tsk", 11), -3.89, 0.09),
            side("the string down the left", "DepthMask4", on_sound("tsk", 12), -4.32, -2.18),
            side("the spool leaves with the last side", "DepthMask4",
                 after("the string down the left"), -6.32, -2.18),
            side("\"Next\" comes in", "Next", after("the string down the left"), 3.9145, 2.5),
        });
}

} // namespace
} // namespace lm::testing::timeline
