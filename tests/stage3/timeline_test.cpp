// Stage 3 as the player sees it over time: the boards flying in one after another, the bucket
// brought in, back after each stationary pour, travelling at its pace on the others, turning
// round for the pours on the right, leaving, and "next" coming in.
#include "tests/support/timeline.h"

namespace lm::testing::timeline {
namespace {

constexpr double kBucketX = -0.4244, kBucketY = -0.06558; // where the bucket waits in the middle

Move elastic(std::string what, std::string part, When when, double delay, double x, double y,
             double time = 1) {
    return {.what = std::move(what),
            .object = std::move(part),
            .when = std::move(when),
            .delay = delay,
            .time = time,
            .ease = easeOutElastic,
            .to_x = x,
            .to_y = y};
}
Move board(std::string part, When when, double delay) {
    return elastic(part + " flies in", part, std::move(when), delay, -0.42006, -1.6);
}
// The bucket turns to face the other way (x scale -1) or back (1) in half a second.
Move turn(std::string what, When when, double delay, double scale) {
    return {.what = std::move(what),
            .object = "R1",
            .when = std::move(when),
            .delay = delay,
            .time = 0.5,
            .ease = easeOutElastic,
            .to_x = scale,
            .prop = Prop::Scale};
}
// A travelling pour: a second after it starts, the bucket goes at `speed` units a second.
Move travel(std::string what, When when, double x, double y, double speed) {
    return {.what = std::move(what),
            .object = "R1",
            .when = std::move(when),
            .delay = 1,
            .to_x = x,
            .to_y = y,
            .speed = speed};
}

TEST(Stage3Timeline, EveryMoveOfThePlayAtItsStartMiddleAndEnd) {
    hold_play_to(
        3,
        {
            board("CF1", scene_start(), 0),
            board("CF2", on_burst("ts"), 1),
            board("CB1", on_burst("ts2"), 1),
            board("CB2", on_burst("ts3"), 1),
            board("Top", on_burst("ts4"), 1),
            board("Btm", on_burst("ts5"), 1),
            board("Left", on_burst("ts6"), 1),
            board("Right", on_burst("ts7"), 1),
            {.what = "the arrow over CF1's place",
             .object = "Arrow",
             .when = on_sound("click", 1),
             .time = 0.5,
             .ease = easeOutSine,
             .to_x = -4.33,
             .to_y = -1.03,
             .loop = Loop::PingPong,
             .from = std::pair{-4.33, -0.83},
             .until = after("CF2 flies in")},
            elastic("the bucket flies in", "R1", on_burst("ts8"), 1, 3.06, 0.36),
            // Stationary pours: the bucket stands 4 s, then goes back.
            elastic("back after pour 1", "R1", on_burst("cmnt"), 4, 3.06, 0.36),
            turn("turned for the right", on_burst("cmnt2"), 4, -1),
            elastic("to the middle after pour 2", "R1", on_burst("cmnt2"), 4.5, kBucketX, kBucketY),
            elastic("back after pour 3", "R1", on_burst("cmnt3"), 4.5, kBucketX, kBucketY),
            turn("turned back", on_burst("cmnt4"), 4, 1),
            elastic("back after pour 4", "R1", on_burst("cmnt4"), 4.5, kBucketX, kBucketY),
            // Travelling pours.
            travel("pour 5 along the front", on_burst("cmnt5"), 3.99, -0.75, 3),
            elastic("back after pour 5", "R1", after("pour 5 along the front"), 0.5, kBucketX,
                    kBucketY),
            travel("pour 6 along the back", on_burst("cmnt6"), 3.81, 1.095, 3),
            elastic("back after pour 6", "R1", after("pour 6 along the back"), 0.5, kBucketX,
                    kBucketY),
            travel("pour 7 down the left", on_burst("cmnt7"), -3.6498, -1.5351, 4),
            turn("turned for the last pour", after("pour 7 down the left"), 0, -1),
            elastic("back after pour 7", "R1", after("pour 7 down the left"), 0.5, kBucketX,
                    kBucketY),
            travel("pour 8 down the right", on_burst("cmnt8"), 3.49, -1.62, 2),
            elastic("the bucket leaves", "R1", after("pour 8 down the right"), 2, 8.314, 0.472),
            // The end begins as the bucket has turned, already turned, in half a second.
            elastic("\"next\" comes in", "next", after("pour 8 down the right").plus(0.5), 1, 4.05,
                    2.41),
        });
}

} // namespace
} // namespace lm::testing::timeline
