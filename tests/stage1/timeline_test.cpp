// Stage 1 as the player sees it over time: the bird, the truck backing in and driving off with
// its wheels turning, the three loads landing and "Next" coming in, each at the times and with
// the easings the stage is made of.
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

// Each move is timed from a cue in the play, not from the start of the run, so a longer wait
// before a tap does not shift it. For example, the truck starts driving off 1 s after "TBack"
// begins and needs 2 s, so it is in place 3 s after that sound. "Next" refers to that move by its
// exact text, so the two strings must be changed together.
TEST(Stage1Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // Designated initialisers must keep the order of the struct's members, and a member left out
    // takes its default. For an angle, to_x holds degrees: the front wheel goes through -1080 in 4
    // s, which is -270 a second, until "y" is logged, and the back wheel later turns at 540 a
    // second. The loads share one landing place, (0.21, -1.5); with the truck parked at (-1.1,
    // -1.95) that is the offset (1.31, 0.45) which stage1_test.cpp expects them to keep.
    hold_play_to(1, {
                        {.what = "the bird flies across",
                         .object = "brd",
                         .when = scene_start(),
                         .delay = 1,
                         .time = 5,
                         .to_x = -5.14,
                         .to_y = 2.7},
                        {.what = "the truck backs in",
                         .object = "TKeeper",
                         .when = on_sound("TReverse"),
                         .time = 2,
                         .to_x = -1.1,
                         .to_y = -1.95},
                        {.what = "its front wheel turns backwards",
                         .object = "tyre1",
                         .when = on_sound("TReverse"),
                         .time = 4,
                         .to_x = -1080,
                         .prop = Prop::Angle,
                         .loop = Loop::Loop,
                         .until = on_log("y")},
                        {.what = "the first load lands",
                         .object = "TL",
                         .when = on_burst("ts"),
                         .time = 2,
                         .to_x = 0.21,
                         .to_y = -1.5},
                        {.what = "the second load lands",
                         .object = "TL2",
                         .when = on_burst("ts2"),
                         .time = 1,
                         .to_x = 0.21,
                         .to_y = -1.5},
                        {.what = "the third load lands",
                         .object = "TL3",
                         .when = on_burst("ts3"),
                         .time = 1,
                         .to_x = 0.21,
                         .to_y = -1.5},
                        {.what = "the truck drives off",
                         .object = "TKeeper",
                         .when = on_sound("TBack"),
                         .delay = 1,
                         .time = 2,
                         .ease = easeOutElastic,
                         .to_x = -8.224,
                         .to_y = -1.9},
                        {.what = "its back wheel turns forwards",
                         .object = "tyre2",
                         .when = on_sound("TBack"),
                         .time = 2,
                         .to_x = 1080,
                         .prop = Prop::Angle,
                         .loop = Loop::Loop},
                        {.what = "\"Next\" comes in",
                         .object = "Next",
                         .when = after("the truck drives off"),
                         .time = 1,
                         .to_x = 4.03,
                         .to_y = 2.43},
                    });
}

} // namespace
} // namespace lm::testing::timeline
