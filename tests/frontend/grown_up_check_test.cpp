// The grown-up check before a web page opens: tapping does not get past it, a three-second
// hold does, "Back" closes it, and while it is up the game gets no touches.
#include "frontend/grown_up_check.h"

#include <gtest/gtest.h>

namespace lm::testing {
namespace {

using game::GrownUpCheck;
using Phase = GrownUpCheck::Phase;

const ViewCamera kView{};
// Points in the view of the default camera: the two buttons sit at one height on either side of
// the centre, and kElsewhere misses both. They have to move along if the panel's layout changes.
constexpr Vec2 kHold{1.2f, -1.1f}, kBack{-2.0f, -1.1f}, kElsewhere{0, 1.5f};

struct Checked {
    std::vector<std::string> opened;
    // The callback holds this object's address, so a Checked must stay where it was made and not
    // be copied or moved.
    GrownUpCheck check{[this](const std::string& url) { opened.push_back(url); }};
    double now = 10;

    // Down at `at`, held for `seconds` (updated every frame), then up.
    void touch(Vec2 at, double seconds, Vec2 slide_to = {-99, -99}) {
        // A slide_to with x at -99 means the finger stays where it is.
        EXPECT_TRUE(check.route(Phase::Down, at, kView, now));
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            // Time is advanced by hand, so a hold of several seconds takes no real time and gives
            // the same result on each run.
            now += 1.0 / 60;
            if (slide_to.x != -99 && t > seconds / 2)
                check.route(Phase::Move, slide_to, kView, now);
            check.update(now);
        }
        check.route(Phase::Up, at, kView, now);
        // One update after the release gives a hold that wrongly outlived the finger its chance to
        // complete and be noticed.
        check.update(now);
    }
};

TEST(GrownUpCheck, OnlyAFullHoldOpensTheAddress) {
    struct Case {
        const char* what;
        Vec2 at;
        double seconds;
        Vec2 slide_to;
        bool opens;
    };
    // 2.8 s and 3.1 s lie either side of the three seconds, each by more than a few frames. The
    // slide begins after half of 3.5 s, at 1.75 s, so the time on the button falls short.
    const Case cases[] = {
        {"a tap on the button", kHold, 0.1, {-99, -99}, false},
        {"a hold a little short", kHold, 2.8, {-99, -99}, false},
        {"a three-second hold", kHold, 3.1, {-99, -99}, true},
        {"holding beside the button", kElsewhere, 3.5, {-99, -99}, false},
        {"sliding off while holding", kHold, 3.5, kElsewhere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Checked k;
        k.check.request("https://example.org/little-mason");
        k.touch(c.at, c.seconds, c.slide_to);
        EXPECT_EQ(k.opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(k.opened[0], "https://example.org/little-mason") << "as asked";
        }
        EXPECT_EQ(k.check.up(), !c.opens) << "the panel stays until it is passed";
    }
}

TEST(GrownUpCheck, ManyQuickTapsNeverAddUpToAHold) {
    Checked k;
    k.check.request("https://example.org/");
    // The taps add up to 100 x 0.2 = 20 s on the button, so a check that summed them would have
    // opened the address long before the end.
    for (int i = 0; i < 100; ++i)
        k.touch(kHold, 0.2);
    EXPECT_TRUE(k.opened.empty());
    EXPECT_TRUE(k.check.up());
}

TEST(GrownUpCheck, BackAndTheBackKeyCloseWithoutOpening) {
    Checked k;
    k.check.request("https://example.org/");
    k.touch(kBack, 0.1);
    EXPECT_FALSE(k.check.up());
    // Longer than a full hold, so a request or a hold that survived the closing would show itself
    // here.
    k.now += 5;
    k.check.update(k.now);
    EXPECT_TRUE(k.opened.empty());

    k.check.request("https://example.org/");
    // The finger is never lifted, so only the back key can end this hold.
    EXPECT_TRUE(k.check.route(Phase::Down, kHold, kView, k.now)); // a hold under way...
    EXPECT_TRUE(k.check.back());                                  // ...and the back key
    k.now += 5;
    k.check.update(k.now);
    EXPECT_TRUE(k.opened.empty());
    EXPECT_FALSE(k.check.back()) << "nothing left to close: the key is the game's again";
}

TEST(GrownUpCheck, TakesEveryTouchWhileUpAndNoneOtherwise) {
    Checked k;
    EXPECT_FALSE(k.check.route(Phase::Down, kElsewhere, kView, k.now)) << "no panel: the game's";
    EXPECT_FALSE(k.check.route(Phase::Up, kElsewhere, kView, k.now));
    k.check.request("https://example.org/");
    for (Phase p : {Phase::Down, Phase::Move, Phase::Up})
        EXPECT_TRUE(k.check.route(p, kElsewhere, kView, k.now));
    RenderList list;
    // Three empty items stand in for the scene, which makes index 3 the first thing the panel
    // adds.
    list.items.resize(3); // the scene's
    k.check.draw(list, k.now);
    // Stops the test before the reads of items[3], and asks for something drawn on top of the
    // dimming too.
    ASSERT_GT(list.items.size(), 4u);
    EXPECT_EQ(list.items[3].sprite.art, "art/ui/dim.svg") << "the scene dimmed first";
    EXPECT_FLOAT_EQ(list.items[3].sprite.width, 11.25f);
}

} // namespace
} // namespace lm::testing
