// Stage 10 as the player sees it over time: the option pages turned up and down, each phase's
// "next" button coming half a second after its advancing option and going once the next bar
// is in, the bars sliding out and in, the sign flying in, and the end buttons. Moves are
// linear unless named.
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

constexpr double kNextInX = 4.24, kNextInY = 2.52, kNextOutX = 5.8, kNextOutY = 2.54;
constexpr double kBarInX = -4.15, kBarOutX = -10.77, kBarY = 0.34;

Move go(std::string what, std::string part, When when, double time, double x, double y,
        Ease ease = linear) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .time = time,
            .ease = ease,
            .to_x = x,
            .to_y = y};
}

TEST(Stage10Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    // The play's clicks: 1 "Btn2", 2 "up", 3 "Btn5", 4 "Down", 5 "Btn1", 6 "nextBar",
    // 7 "Btn9", 8 "Btn8", 9 "Next2", 10 "Btn14", 11 "up2", 12 "Btn17", 13 "Down2", 14 "Btn13",
    // 15 "Next2ndLast", 16 "Btn22", 17 "Btn19", 18 "Nxt", 19 "Btn28", 20 "Btn25", 21 "NL",
    // 22 the sign taken.
    hold_play_to(
        10,
        {
            // Phase 1: the page turned up and back, "nextBar" in, the bars changed.
            go("page 1 up", "GameObject", on_sound("click", 2), 1, 0.04, 3.47),
            go("page 2 in", "GameObject2", after("page 1 up"), 1, 1.83, 2.6),
            go("page 2 down", "GameObject2", on_sound("click", 4), 1, 1.79, -2.15),
            go("page 1 back", "GameObject", after("page 2 down"), 1, -0.02, 0.01),
            go("\"nextBar\" in", "nextBar", on_sound("click", 5).plus(0.5), 1, kNextInX, kNextInY),
            go("bar 1 out", "Bar", on_sound("click", 6), 2, kBarOutX, kBarY),
            go("bar 2 in", "Bar2", on_sound("click", 6), 2, kBarInX, kBarY),
            go("\"nextBar\" out", "nextBar", after("bar 2 in"), 2, kNextOutX, kNextOutY),
            // Phase 2.
            go("\"Next2\" in", "Next2", on_sound("click", 8).plus(0.5), 1, kNextInX, kNextInY),
            go("bar 2 out", "Bar2", on_sound("click", 9), 1, kBarOutX, kBarY),
            go("bar 3 in", "Bar3", on_sound("click", 9), 1, kBarInX, kBarY),
            go("\"Next2\" out", "Next2", after("bar 3 in"), 1, kNextOutX, kNextOutY),
            // Phase 3: its pages.
            go("page 3 up", "GameObject3", on_sound("click", 11), 1, -0.04, 2.86),
            go("page 4 in", "GameObject4", after("page 3 up"), 1, 4.19, 1.98),
            go("page 4 down", "GameObject4", on_sound("click", 13), 1, 4.19, -1.14),
            go("page 3 back", "GameObject3", after("page 4 down"), 1, 0, 0.041),
            go("\"Next2ndLast\" in", "Next2ndLast", on_sound("click", 14).plus(0.5), 2, kNextInX,
               kNextInY),
            go("bar 3 out", "Bar3", on_sound("click", 15), 1, kBarOutX, kBarY),
            go("bar 4 in", "Bar4", on_sound("click", 15), 1, kBarInX, kBarY),
            go("\"Next2ndLast\" out", "Next2ndLast", after("bar 4 in"), 1, kNextOutX, kNextOutY),
            // Phase 4.
            go("\"Nxt\" in", "Nxt", on_sound("click", 17).plus(0.5), 2, kNextInX, kNextInY),
            go("bar 4 out", "Bar4", on_sound("click", 18), 2, kBarOutX, kBarY),
            go("bar 5 in", "Bar5", on_sound("click", 18), 2, kBarInX, kBarY),
            go("\"Nxt\" out", "Nxt", after("bar 5 in"), 1, kNextOutX, kNextOutY),
            // Phase 5, then the sign and the end buttons.
            go("\"NL\" in", "NL", on_sound("click", 20).plus(0.5), 2, kNextInX, kNextInY),
            go("bar 5 out", "Bar5", on_sound("click", 21), 1, kBarOutX, kBarY),
            go("\"NL\" out", "NL", after("bar 5 out"), 1, kNextOutX, kNextOutY),
            go("the sign flies in", "S", after("\"NL\" out"), 1, 1.46, -1.63, easeOutElastic),
            {.what = "the arrow over the sign",
             .object = "Arrow",
             .when = after("the sign flies in"),
             .time = 0.5,
             .ease = easeOutSine,
             .to_x = 1.46,
             .to_y = -1.3414,
             .loop = Loop::PingPong,
             .from = std::pair{1.46, -1.1414},
             .until = on_sound("click", 22)},
            go("the house makes room for the end buttons", "House", on_sound("End"), 1, 0.15,
               -1.705, easeOutSine),
            go("\"home\" in", "home", on_sound("End"), 1, -1.06, 0.12315, easeOutElastic),
            go("\"reply\" in", "reply", on_sound("End"), 1, 0.15, 0.12315, easeOutElastic),
            go("\"Rate\" in", "Rate", on_sound("End"), 1, 1.36, 0.12315, easeOutElastic),
        });
}

} // namespace
} // namespace lm::testing::timeline
