// Stage 6 as the player sees it over time: the machine's button spinning and the machine
// tilting while it runs, the hint arrow where it is sent, the spreading tool turning on the
// roof and leaving, and "next". Every move of this stage is linear.
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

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

TEST(Stage6Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // "MS" starts with the tap on the button; 4 s of running, 7 s of pouring and 2 s later
    // the tool may be taken. "tsk" 3 is the tool's drop; "End" plays 3 s before it leaves.
    hold_play_to(
        6, {
               bob("the arrow over the button", scene_start(), 3.72, 1.4, on_sound("click", 1)),
               {.what = "the button spins",
                .object = "btn",
                .when = on_sound("MS"),
                .time = 2,
                .to_x = -1080,
                .prop = Prop::Angle,
                .loop = Loop::Loop,
                .stopped_after = 4},
               {.what = "the machine tilts",
                .object = "M2",
                .when = on_sound("MS"),
                .time = 4,
                .to_x = 60,
                .prop = Prop::Angle},
               bob("the arrow over the tool", on_sound("MS").plus(13), 1.942, 0.29844,
                   on_sound("click", 2)),
               bob("the arrow over the roof", on_sound("click", 2), -1.1979, 1.0),
               {.what = "the tool turns on the roof",
                .object = "R1",
                .when = on_sound("tsk", 3),
                .time = 4,
                .to_x = 60,
                .prop = Prop::Angle},
               {.what = "the tool leaves",
                .object = "R1",
                .when = on_sound("End").plus(3),
                .time = 3,
                .to_x = -6.66,
                .to_y = -0.759},
               {.what = "\"next\" comes in",
                .object = "next",
                .when = on_sound("End").plus(3),
                .time = 1,
                .to_x = 2.99,
                .to_y = 2.06332},
           });
}

} // namespace
} // namespace lm::testing::timeline
