/*
 * Checks what follows a show: the events a full-screen ad delivers, what the overlay reports, what
 * the trace log holds, and how banners come and go. The test thread loads, shows and closes, while
 * handlers run on the SDK thread and write to a recorder, so at() or settle() comes before the
 * recorder is read. The overlay is different: the tests read it straight after calls such as
 * hide() or destroy(). A full-screen ad is used up by being shown and needs a new load before it
 * can show again.
 */
#include "ads_fixture.h"

namespace lm::ads::testing {
namespace {

// A full-screen ad loaded at 0 (ready at 0.3) and shown at 1.
struct ShowCase {
    std::string name;
    AdKind kind;
    double auto_close_after; // 0: the player closes it at 2
    // Matters for rewarded ads only: when true, the reward arrives just before "closed". The
    // interstitial rows set it as well and must get no reward.
    bool reward_on_close;
    Lines events;
};

// Keeps GoogleTest's output for a case down to its name.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class FullScreenShows : public OfflineAds, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FullScreenShows, DeliverTheirEventsInOrderAndCloseOnTime) {
    const ShowCase& c = GetParam();
    OfflineSettings settings;
    settings.auto_close_after = c.auto_close_after;
    settings.reward_on_close = c.reward_on_close;
    // The recorder turns this into the line "earned_reward: bricks x3" that the rewarded rows
    // expect.
    settings.reward = {"bricks", 3};
    start(settings);
    const std::string unit =
        c.kind == AdKind::Rewarded ? "lm-test-rewarded" : "lm-test-interstitial";
    AnyAd ad(*sdk, c.kind, unit);
    ad.visit([&](auto& a) { events.watch(a); });
    ad.load();
    at(0.3);
    ASSERT_TRUE(ad.ready(*sdk));

    at(1);
    ad.show();
    // The opening event comes from the SDK thread; without this wait it might not be recorded yet.
    sdk->settle();
    EXPECT_FALSE(ad.ready(*sdk)) << "a shown ad is used up";
    EXPECT_EQ(sdk->overlay().showing, c.kind);
    EXPECT_EQ(sdk->overlay().showing_unit, unit);
    EXPECT_EQ(sdk->overlay().showing_since, 1.0);
    EXPECT_EQ(events.lines(), (Lines{"loaded", "opening"})) << "nothing while shown";

    // Shown at 1, so an auto-close after 4 falls at 5; with 0 the test closes the card itself at
    // 2.
    const double close_at = c.auto_close_after > 0 ? 1 + c.auto_close_after : 2;
    // At 4.999 or 1.999 the card must still be up.
    at(close_at - 0.001);
    EXPECT_TRUE(sdk->overlay().showing.has_value());
    if (c.auto_close_after > 0) {
        at(close_at);
    } else {
        at(close_at);
        // With auto-close off, only this call takes the card down, and settle() then waits for the
        // events it causes.
        sdk->close_showing();
        sdk->settle();
    }
    EXPECT_FALSE(sdk->overlay().showing.has_value());
    EXPECT_EQ(events.lines(), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    OfflineAds, FullScreenShows,
    ::testing::Values(ShowCase{"interstitial_player_closes",
                               AdKind::Interstitial,
                               0,
                               true,
                               {"loaded", "opening", "closed"}},
                      ShowCase{"interstitial_auto_closes",
                               AdKind::Interstitial,
                               4,
                               true,
                               {"loaded", "opening", "closed"}},
                      ShowCase{"rewarded_player_closes",
                               AdKind::Rewarded,
                               0,
                               true,
                               {"loaded", "opening", "earned_reward: bricks x3", "closed"}},
                      ShowCase{"rewarded_auto_closes",
                               AdKind::Rewarded,
                               4,
                               true,
                               {"loaded", "opening", "earned_reward: bricks x3", "closed"}},
                      ShowCase{"rewarded_without_reward",
                               AdKind::Rewarded,
                               0,
                               false,
                               {"loaded", "opening", "closed"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(OfflineAds, TraceLinesRecordTheWholeLifeOfAnAd) {
    start();
    {
        // The block ends the ad's life while the clock reads 2, which puts "destroyed" at 2.000,
        // after "closed".
        InterstitialAd ad(*sdk, "lm-test-interstitial");
        ad.load({});
        at(0.3);
        at(1.25);
        ad.show();
        at(2);
        sdk->close_showing();
    }
    EXPECT_EQ(trace(), (Lines{
                           "0.000 interstitial lm-test-interstitial created",
                           "0.000 interstitial lm-test-interstitial load_requested",
                           "0.300 interstitial lm-test-interstitial loaded",
                           "1.250 interstitial lm-test-interstitial shown",
                           "2.000 interstitial lm-test-interstitial closed",
                           "2.000 interstitial lm-test-interstitial destroyed",
                       }));
    EXPECT_TRUE(trace().empty()) << "draining empties the log";
}

TEST_F(OfflineAds, TheSameScriptGivesTheSameTraceEveryTime) {
    auto run = [this] {
        OfflineSettings settings;
        settings.auto_close_after = 1.5;
        // A manual clock can't go back, so each run needs a new one, and it must be in place
        // before start() hands it to the SDK.
        clock = std::make_shared<ManualClock>();
        start(settings);
        BannerView banner(*sdk, "lm-test-banner");
        InterstitialAd inter(*sdk, "lm-test-interstitial");
        RewardedAd rewarded(*sdk, "lm-test-rewarded-fail");
        banner.load({});
        inter.load({});
        rewarded.load({});
        // Sixty frames of 0.1 s: the interstitial shows at 1.0 and closes itself at 2.5, the
        // failing rewarded ad loads again at 2.0, and the banner hides at 3.0.
        for (int frame = 1; frame <= 60; ++frame) {
            at(frame / 10.0);
            if (frame == 10) inter.show();
            if (frame == 20) rewarded.load({});
            if (frame == 30) banner.hide();
        }
        // Drained while the three ads still exist, so their "destroyed" lines are not part of the
        // result.
        return trace();
    };
    const Lines first = run();
    // Three ads created, three loads requested and three results make 9; the banner shown on
    // loading makes 10, the interstitial shown and closed 12, the second rewarded request and its
    // failure 14, and the hidden banner 15.
    EXPECT_EQ(first.size(), 15u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run(), first);
}

TEST_F(OfflineAds, ShowingAnInterstitialThatIsNotLoadedDoesNothing) {
    start();
    InterstitialAd ad(*sdk, "lm-test-interstitial");
    events.watch(ad);
    ad.show(); // never loaded
    at(1);
    ad.load({});
    at(1.3);
    ad.show();
    sdk->close_showing();
    ad.show(); // used up by the first show
    at(2);
    // Three calls to show() give a single "opening"; the two refused ones leave no line.
    EXPECT_EQ(events.lines(), (Lines{"loaded", "opening", "closed"}));
    EXPECT_FALSE(sdk->overlay().showing.has_value());
}

TEST_F(OfflineAds, ARewardedAdThatCannotShowSaysWhy) {
    start();
    InterstitialAd inter(*sdk, "lm-test-interstitial");
    RewardedAd rewarded(*sdk, "lm-test-rewarded");
    events.watch(rewarded);
    rewarded.show();
    inter.load({});
    rewarded.load({});
    at(0.3);
    // Takes the screen first: one full-screen ad blocks another, even of a different kind.
    inter.show();
    rewarded.show(); // the interstitial is still up
    // The clock already reads 0.3, so this only waits for the refusal to be delivered.
    at(0.3);
    EXPECT_EQ(events.lines(), (Lines{"failed_to_show: Ad is not loaded", "loaded",
                                     "failed_to_show: Another ad is showing"}));
    EXPECT_TRUE(rewarded.is_loaded()) << "a failed show keeps the ad";
    EXPECT_EQ(sdk->overlay().showing, AdKind::Interstitial);
}

TEST_F(OfflineAds, AnAutoCloseFromAnEarlierShowDoesNotCloseTheNextOne) {
    OfflineSettings settings;
    settings.auto_close_after = 5;
    start(settings);
    InterstitialAd ad(*sdk, "lm-test-interstitial");
    ad.load({});
    at(0.3);
    ad.show(); // would auto-close at 5.3
    at(1);
    sdk->close_showing();
    // Loaded again at 1, so the ad is ready from 1.3 and can be shown at 2.
    ad.load({});
    at(2);
    ad.show(); // auto-closes at 7
    // The first show's timer would fall due now, at 0.3 + 5, with the second show on screen. The
    // timer has to be tied to its own show and not close whatever is up.
    at(5.3);
    EXPECT_TRUE(sdk->overlay().showing.has_value());
    at(7);
    EXPECT_FALSE(sdk->overlay().showing.has_value());
}

TEST_F(OfflineAds, CloseShowingWithNothingUpDoesNothing) {
    start();
    RewardedAd ad(*sdk, "lm-test-rewarded");
    events.watch(ad);
    ad.load({});
    at(0.3);
    // No card is up, so the loaded ad must neither get a "closed" event nor be used up.
    sdk->close_showing();
    at(1);
    EXPECT_EQ(events.lines(), Lines{"loaded"});
    EXPECT_TRUE(ad.is_loaded());
}

TEST_F(OfflineAds, BannerIsOnScreenWhenLoadedAndNotHidden) {
    start();
    BannerView banner(*sdk, "lm-test-banner", BannerSize::Smart, BannerPosition::Bottom);
    EXPECT_FALSE(sdk->overlay().banner_visible);
    banner.load({});
    at(0.3);
    // Loading alone put the banner up, with no call to show(). The copy lets the checks below read
    // one and the same state.
    OverlayState overlay = sdk->overlay();
    EXPECT_TRUE(overlay.banner_visible);
    EXPECT_EQ(overlay.banner_unit, "lm-test-banner");
    EXPECT_EQ(overlay.banner_size, BannerSize::Smart);
    EXPECT_EQ(overlay.banner_position, BannerPosition::Bottom);

    banner.hide();
    EXPECT_FALSE(sdk->overlay().banner_visible);
    banner.show();
    EXPECT_TRUE(sdk->overlay().banner_visible);
    banner.destroy();
    EXPECT_FALSE(sdk->overlay().banner_visible);
    // The clock stays at 0.3 once the banner has loaded, so the later lines share that time.
    // "shown" appears twice, first from the load and then from show() after hide().
    EXPECT_EQ(
        trace(),
        (Lines{"0.000 banner lm-test-banner created", "0.000 banner lm-test-banner load_requested",
               "0.300 banner lm-test-banner loaded", "0.300 banner lm-test-banner shown",
               "0.300 banner lm-test-banner hidden", "0.300 banner lm-test-banner shown",
               "0.300 banner lm-test-banner destroyed"}));
}

TEST_F(OfflineAds, ABannerHiddenBeforeItLoadsStaysHidden) {
    start();
    BannerView banner(*sdk, "lm-test-banner");
    // The hide is remembered before there is anything to show: the load still fills the banner,
    // and show() later puts it up without a new load.
    banner.hide();
    banner.load({});
    at(0.3);
    EXPECT_FALSE(sdk->overlay().banner_visible);
    banner.show();
    EXPECT_TRUE(sdk->overlay().banner_visible);
}

TEST_F(OfflineAds, TheNewestBannerOnScreenIsTheOneDrawn) {
    start();
    BannerView top(*sdk, "lm-test-banner", BannerSize::Standard, BannerPosition::Top);
    top.load({});
    at(0.3);
    BannerView bottom(*sdk, "lm-test-banner-slow");
    // Requested at 0.3 on a slow unit that takes 3 s, so it joins the first banner on screen at
    // 3.3.
    bottom.load({});
    at(3.3);
    EXPECT_EQ(sdk->overlay().banner_unit, "lm-test-banner-slow");
    // The older banner was never hidden, so it is drawn again, with its own unit and position.
    bottom.hide();
    EXPECT_EQ(sdk->overlay().banner_unit, "lm-test-banner");
    EXPECT_EQ(sdk->overlay().banner_position, BannerPosition::Top);
}

TEST_F(OfflineAds, TapsOnTheBannerAndTheCardLeaveTheApplication) {
    start();
    BannerView banner(*sdk, "lm-test-banner");
    InterstitialAd inter(*sdk, "lm-test-interstitial");
    // Both ads produce lines with the same text, so each gets a recorder of its own.
    Recorder banner_events;
    banner_events.watch(banner);
    events.watch(inter);
    sdk->tap_banner(); // nothing on screen yet
    banner.load({});
    inter.load({});
    at(0.3);
    sdk->tap_banner();
    inter.show();
    sdk->tap_showing();
    at(0.3);
    // A tap on the banner gives a full round of opening, leaving and closing. The card is already
    // open, so a tap there adds only "leaving_application".
    EXPECT_EQ(banner_events.lines(), (Lines{"loaded", "opening", "leaving_application", "closed"}));
    EXPECT_EQ(events.lines(), (Lines{"loaded", "opening", "leaving_application"}));
    EXPECT_EQ(sdk->overlay().showing, AdKind::Interstitial) << "a tap doesn't close the card";
}

} // namespace
} // namespace lm::ads::testing
