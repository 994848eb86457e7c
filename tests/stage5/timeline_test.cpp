// Stage 5 as the player sees it over time: each load brought by its button, tipped into the
// mixer and taken away, the sack's top flying off, the switch spinning while the mixer runs,
// and "next". Every move of this stage is linear.
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

constexpr double kAwayX = -2, kAwayY = 4.79;         // where a load leaves to
constexpr double kSupplyX = -1.75, kSupplyY = -0.25; // where the last three loads wait

Move go(std::string what, std::string part, When when, double delay, double x, double y) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .delay = delay,
            .time = 1,
            .to_x = x,
            .to_y = y};
}
Move tilt(std::string what, std::string part, When when, double angle) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .time = 2,
            .to_x = angle,
            .prop = Prop::Angle};
}

TEST(Stage5Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // The play's clicks: 1 "B1", 2 the sand, 3 "B2", 4 the gravel, 5 "B3", 6 "cb", 7 the
    // cement, 8 "B4", 9 the water, 10 "M4", 11 "next".
    hold_play_to(5,
                 {
                     go("the sand comes", "R1", on_sound("click", 1), 0, -2.3, 0.332),
                     tilt("the sand tips in", "R1", on_log("g", 1), -25.11),
                     go("the sand leaves", "R1", on_burst("ts"), 1, kAwayX, kAwayY),
                     go("the gravel comes", "tub", on_sound("click", 3), 0, kSupplyX, kSupplyY),
                     tilt("the gravel tips in", "tub", on_log("g", 2), -42),
                     go("the gravel leaves", "tub", on_burst("ts2"), 4.5, kAwayX, kAwayY),
                     go("the cement comes", "cement", on_sound("click", 5), 0, kSupplyX, kSupplyY),
                     go("the sack's top flies off", "cb", on_sound("click", 6), 0, kAwayX, kAwayY),
                     go("the cement leaves", "cement", on_burst("cmd"), 4.5, kAwayX, kAwayY),
                     go("the water comes", "buketL", on_sound("click", 8), 0, kSupplyX, kSupplyY),
                     go("the water leaves", "buketL", on_sound("wtrP"), 6, kAwayX, kAwayY),
                     {.what = "the arrow over the switch",
                      .object = "Arrow",
                      .when = after("the water leaves"),
                      .time = 0.5,
                      .ease = easeOutSine,
                      .to_x = 3.44,
                      .to_y = 0.44916 - 0.2,
                      .loop = Loop::PingPong,
                      .from = std::pair{3.44, 0.44916}},
                     {.what = "the switch spins while the mixer runs",
                      .object = "M4",
                      .when = on_sound("MachinS"),
                      .time = 2,
                      .to_x = -1080,
                      .prop = Prop::Angle,
                      .loop = Loop::Loop,
                      .stopped_after = 4},
                     go("\"next\" comes in", "next", after("the switch spins while the mixer runs"),
                        0, 3.0044, 1.942),
                 });
}

} // namespace
} // namespace lm::testing::timeline
