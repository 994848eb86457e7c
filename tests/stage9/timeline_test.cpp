// Stage 9 as the player sees it over time: the tub and the trowel coming in, the trowel taken
// back to its spot after each pass with its own delay and time, each strip flying onto the
// wall, the second arrow bouncing during the first rub, the trowel and tub leaving, the
// windows and the door flying in, and "next".
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

// Shared target of each trowel_back move, so a new spot is changed here once. The trowel's exit to
// (7.2, 1.4) goes through elastic instead, since that helper takes its own target.
constexpr double kTrowelX = 2.09, kTrowelY = -1.5;  // the trowel's spot
constexpr double kWindowX = 0.03, kWindowY = -0.38; // where the windows wait

// The delay comes before the flight time, and both are doubles, so swapped arguments still
// compile. With delay 1 and time 2, as after the first dip, the part lands 3 s after its trigger.
Move elastic(std::string what, std::string part, When when, double delay, double time, double x,
             double y) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .delay = delay,
            .time = time,
            .ease = easeOutElastic,
            .to_x = x,
            .to_y = y};
}
// The label is also a key: the "Arrow2" row starts with after("back after the second strip"), so
// rename a label together with the rows that wait on it.
Move trowel_back(std::string what, When when, double delay, double time) {
    return elastic(std::move(what), "K", std::move(when), delay, time, kTrowelX, kTrowelY);
}
// Builds its label from the part's name, and later rows depend on that exact text: "cmtL2" gives
// "cmtL2 flies onto the wall", which the trowel's next return waits for. No ease is set, so Move's
// default applies, unlike in elastic.
Move strip(std::string part, When when, double x, double y, double time = 1) {
    return {.what = part + " flies onto the wall",
            .object = part,
            .when = std::move(when),
            .time = time,
            .to_x = x,
            .to_y = y};
}

// Numbered triggers count from the start of the play: "click" 15 is the press that takes Win1, so
// one more audible press before it would shift that number.
TEST(Stage9Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // Rows chain through their triggers, so times add up: "cmtL5" flies for 2 s after "ts5", then
    // the trowel waits 1 s and flies 1 s, landing 4 s after the burst.
    hold_play_to(
        9, {
               elastic("the tub comes", "tub", scene_start(), 0, 1, -2.97, -2.05),
               trowel_back("the trowel comes", after("the tub comes"), 0, 2),
               trowel_back("back after the first dip", on_sound("tsk", 1), 1, 2),
               strip("cmtL", on_burst("ts"), -1.598, -0.7532),
               strip("cmtL2", on_burst("ts2"), 1.16, -0.43),
               trowel_back("back after the second strip", after("cmtL2 flies onto the wall"), 0, 2),
               {.what = "the second arrow bounces during the first rub",
                .object = "Arrow2",
                .when = after("back after the second strip"),
                .time = 1,
                .ease = easeInBounce,
                .to_x = 3.75,
                .to_y = -0.15,
                .loop = Loop::PingPong},
               trowel_back("back after the first coat", on_burst("ts14"), 0, 2),
               strip("cmtL3", on_burst("ts3"), -3, 1.14),
               trowel_back("back after the third strip", after("cmtL3 flies onto the wall"), 0, 2),
               trowel_back("back after the fourth dip", on_log("ytru4"), 2, 1),
               strip("cmtL4", on_burst("ts4"), 2.12, 1.17),
               trowel_back("back after the fourth strip", after("cmtL4 flies onto the wall"), 1, 1),
               trowel_back("back after the second coat", on_burst("ts7"), 1, 1),
               trowel_back("back after the third coat", on_burst("ts8"), 1, 1),
               strip("cmtL5", on_burst("ts5"), -0.56, 0.912, 2),
               trowel_back("back after the last strip", after("cmtL5 flies onto the wall"), 1, 1),
               elastic("the trowel leaves", "K", on_burst("strtsk"), 0, 1, 7.2, 1.4),
               elastic("the tub leaves", "tub", on_burst("strtsk"), 0, 1, 7.2, 1.4),
               elastic("Win1 comes", "Win1", after("the trowel leaves"), 0, 1, kWindowX, kWindowY),
               {.what = "the arrow over Win1",
                .object = "Arrow",
                .when = after("Win1 comes"),
                .time = 0.5,
                .ease = easeOutSine,
                .to_x = 0.03,
                .to_y = 0.03,
                .loop = Loop::PingPong,
                .from = std::pair{0.03, 0.23},
                .until = on_sound("click", 15)}, // Win1 taken
               elastic("Win2 comes", "Win2", on_burst("ts9"), 0, 2, kWindowX, kWindowY),
               elastic("Win3 comes", "Win3", on_burst("ts10"), 0, 2, kWindowX, kWindowY),
               elastic("Win4 comes", "Win4", on_burst("ts11"), 0, 2, kWindowX, kWindowY),
               elastic("the door comes", "Door", on_burst("ts12"), 0, 2, 0.09103, 1.21),
               elastic("\"next\" comes in", "next", on_burst("ts13"), 0, 2, 3.83, 0.213),
           });
}

} // namespace
} // namespace lm::testing::timeline
