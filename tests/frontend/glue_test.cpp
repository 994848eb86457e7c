// The advertising glue over the offline SDK: requests and consent, initialisation once, the
// interstitial rotation with its retry wait, showing, rewarded ads, and every log line.
#include "tests/support/title_fixture.h"

#include "engine/input/buttons.h"

namespace lm::testing {
namespace {

using ads::AdKind;
using ads::UnitBehaviour;

// Three interstitial units of our own, the second of which never fills.
ads::OfflineSettings three_units() {
    ads::OfflineSettings s;
    // The failing unit sits in the middle, so the rotation has to get past a failure to reach
    // unit-c and then wrap round to unit-a.
    s.units = {{"unit-a", UnitBehaviour::fill()},
               {"unit-b", UnitBehaviour::fail("No fill")},
               {"unit-c", UnitBehaviour::fill()}};
    return s;
}
// Sets the interstitial list alone; the settings left unset let the scene's own banner and
// rewarded units stand.
game::GameSettings with_interstitials(std::vector<std::string> ids) {
    game::GameSettings g;
    g.interstitial_ids = std::move(ids);
    return g;
}

// Keeps the order of the requests and any repeats, so that a comparison shows the path of the
// rotation and not just which units were used.
std::vector<std::string> units_of(const std::vector<ads::RecordedRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& r : requests)
        out.push_back(r.unit);
    return out;
}

using GlueTest = TitleFixture;

// Only a stored value of exactly 1 lifts the restriction. Absent, 0 and 2 must all send npa as
// "1", so an unknown value falls on the restrictive side.
TEST_F(GlueTest, EveryRequestAsksForNonPersonalisedAdsUnlessConsentIsOne) {
    const struct {
        const char* what;
        std::optional<int> consent;
        bool npa;
    } cases[] = {
        {"absent", std::nullopt, true}, {"zero", 0, true}, {"two", 2, true}, {"one", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before start(), so that the value is in place before the run makes its first
        // request.
        consent = c.consent;
        start();
        // One second is past the 0.5 s that initialisation takes, and all three first requests
        // follow from it.
        run_for(1);
        const auto all = runtime->offline().requests();
        ASSERT_EQ(all.size(), 3u) << "banner, interstitial and rewarded after initialisation";
        for (const auto& r : all) {
            EXPECT_TRUE(r.request.has_keyword("game"));
            // An extra that is not there reads as an empty string, the same as one set to "". The
            // count of extras on the next line is what proves that npa was left out altogether.
            EXPECT_EQ(r.request.extra("npa"), c.npa ? "1" : "");
            EXPECT_EQ(r.request.extras.size(), c.npa ? 1u : 0u);
        }
        end_run();
    }
}

TEST_F(GlueTest, InitialisationLoadsTheFirstUnitThenTheBannerThenTheRewardedAd) {
    start({}, with_interstitials({"lm-test-interstitial", "lm-test-interstitial-slow"}));
    EXPECT_FALSE(glue().initialized);
    // The counter is stepped before a unit is chosen, so it starts at -1 and the first load brings
    // it to 0, the first unit.
    EXPECT_EQ(glue().interstitialCounter, -1);
    // The two runs, 0.45 s and then 0.1 s more, put the checks just before and just after the
    // answer at 0.5 s.
    run_for(0.45);
    EXPECT_FALSE(glue().initialized) << "the SDK answers after its 0.5 s";
    EXPECT_TRUE(runtime->offline().requests().empty());
    run_for(0.1);
    EXPECT_TRUE(glue().initialized);
    EXPECT_EQ(glue().interstitialCounter, 0);
    EXPECT_TRUE(runtime->offline().ios_app_pause_on_background());
    // The list ends at the requests because only about 0.05 s has passed since they were made and
    // no ad has answered yet.
    EXPECT_EQ(events.starting("ad "),
              (std::vector<std::string>{"ad interstitial created lm-test-interstitial",
                                        "ad interstitial load_requested lm-test-interstitial",
                                        "ad banner created lm-test-banner",
                                        "ad banner load_requested lm-test-banner",
                                        "ad rewarded created lm-test-rewarded",
                                        "ad rewarded load_requested lm-test-rewarded"}));
}

// The glue and the music outlive a change of scene, while loading the title again brings a second
// copy of each. The copies have to give way to the first ones without starting anything of their
// own.
TEST_F(GlueTest, ReturningToTheTitleNeitherInitialisesAgainNorMakesASecondBanner) {
    start();
    // Long enough for initialisation and the banner's load to finish, so the change of scene meets
    // a glue that is already working.
    run_for(1.5);
    // The addresses are kept so that a replacement with the same name would be noticed later.
    game::MobAdsNetwork* first = &glue();
    GameObject* music = &engine->find("Bgs");
    engine->load_scene(1);
    run_for(1);
    engine->load_scene(0); // the home button of stage 10
    run_for(3);
    EXPECT_EQ(&glue(), first);
    EXPECT_EQ(&engine->find("Bgs"), music);
    // Looking an object up by name gives back just one, so a leftover duplicate shows only by
    // counting over the whole world.
    long glues = 0;
    for (GameObject* o : engine->world().objects())
        glues += o->name() == "MobAdsNetwork";
    EXPECT_EQ(glues, 1) << "the title's second copy removed itself";
    EXPECT_EQ(events.count("ad banner created lm-test-banner"), 1);
    EXPECT_EQ(events.count("ad interstitial created lm-test-interstitial"), 1);
    // This line is written when a glue starts without a package name, so a second one would mean
    // that the extra copy got as far as starting.
    EXPECT_EQ(events.count("log Enter a valid package name in inspector view!"), 1);
    EXPECT_EQ(events.count("sound Bgs"), 1) << "the music played on, never restarted";
    // Stage 1 hid the banner; the title shows the same one again.
    EXPECT_EQ(events.starting("ad banner"),
              (std::vector<std::string>{
                  "ad banner created lm-test-banner", "ad banner load_requested lm-test-banner",
                  "ad banner loaded lm-test-banner", "ad banner shown lm-test-banner",
                  "ad banner hidden lm-test-banner", "ad banner shown lm-test-banner"}));
}

// The counter goes 0, 1, 2 and back to 0. Closing unit-a moves on to unit-b, its failure leads to
// unit-c after the wait, and closing unit-c wraps round, since 2 + 1 is the length of the list.
TEST_F(GlueTest, RotationSkipsTheFailingUnitAfterAWaitAndWrapsToTheFirst) {
    start(three_units(), with_interstitials({"unit-a", "unit-b", "unit-c"}));
    ASSERT_TRUE(run_until("log HandleInterstitialLoaded event received"));
    // A frame follows each step, so that the glue has handled the opening before the close and the
    // close before the checks.
    auto show_and_close = [&] {
        glue().ShowInterstitial();
        frame();
        runtime->offline().close_showing();
        frame();
    };
    show_and_close(); // unit-a shown and closed: unit-b is tried and fails
    ASSERT_TRUE(
        run_until("log HandleInterstitialFailedToLoad event received with message: No fill"));
    // The time comes from the recorded event, so it does not depend on how many frames ran before
    // the test looked.
    const double failed = events.time_of("ad interstitial failed_to_load unit-b");
    ASSERT_TRUE(run_until("ad interstitial load_requested unit-c"));
    // The retry waits a second (give or take the frame it lands in) before the next unit.
    EXPECT_NEAR(events.time_of("ad interstitial load_requested unit-c") - failed, 1.0,
                1.0 / 60 + 1e-9);
    EXPECT_EQ(glue().interstitialCounter, 2);
    ASSERT_TRUE(run_until("ad interstitial loaded unit-c"));
    frame();
    show_and_close(); // unit-c shown and closed: back to unit-a
    ASSERT_TRUE(run_until("ad interstitial loaded unit-a"));
    EXPECT_EQ(units_of(requests(AdKind::Interstitial)),
              (std::vector<std::string>{"unit-a", "unit-b", "unit-c", "unit-a"}));
    EXPECT_EQ(glue().interstitialCounter, 0);
    EXPECT_EQ(events.count("log HandleInterstitialClosed event received"), 2);
}

// With a single unit the rotation steps back onto the same one, so the time from each failure to
// the next request is exactly the retry wait.
TEST_F(GlueTest, AUnitThatNeverFillsIsRetriedAfterAWaitThatDoublesUpToAMinute) {
    ads::OfflineSettings s;
    s.units = {{"dead", UnitBehaviour::fail("No network")}};
    s.auto_close_after = 0;
    start(s, with_interstitials({"dead"}));
    // The seven waits checked below add up to 1 + 2 + 4 + 8 + 16 + 32 + 60 = 123 s, so 200 s
    // leaves room for them and for the loads between.
    run_for(200, 0.05);
    std::vector<double> gaps; // from each failure to the next request
    const auto lines = events.lines;
    double failed_at = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "ad interstitial failed_to_load dead") failed_at = events.times[i];
        // The very first request follows no failure, so it is passed over while failed_at is still
        // negative. Gaps are rounded to a tenth of a second because events land on steps of 0.05
        // s.
        if (lines[i] == "ad interstitial load_requested dead" && failed_at >= 0)
            gaps.push_back(std::round((events.times[i] - failed_at) * 10) / 10);
    }
    // The slice below takes seven elements and would run past the end of a shorter list, so the
    // test must stop here.
    ASSERT_GE(gaps.size(), 7u);
    EXPECT_EQ(std::vector<double>(gaps.begin(), gaps.begin() + 7),
              (std::vector<double>{1, 2, 4, 8, 16, 32, 60}));
    for (double g : gaps)
        EXPECT_LE(g, 60);
    // After 123 s of waits one more of 60 s fits into the run and a second does not. That makes at
    // most eight retries and nine requests in all.
    EXPECT_LT(requests(AdKind::Interstitial).size(), 12u) << "no busy retrying";
}

TEST_F(GlueTest, AFilledLoadStartsTheWaitAgainFromOneSecond) {
    ads::OfflineSettings s = three_units();
    // The failing unit comes first, so the wait has already grown once by the time unit-a fills.
    start(s, with_interstitials({"unit-b", "unit-a"}));
    // unit-b fails (wait 1 s), unit-a fills: the wait is back to its first length.
    ASSERT_TRUE(run_until("ad interstitial loaded unit-a"));
    frame();
    EXPECT_EQ(glue().interstitial_retry().upcoming(), game::RetryBackoff::kFirst);
    // Starts a new record, because the lines of unit-b's first failure and unit-a's first request
    // would otherwise satisfy the searches below.
    events = Events(engine.get());
    glue().ShowInterstitial();
    frame();
    runtime->offline().close_showing();
    // unit-a is the last of the two, so closing it wraps round to unit-b, which fails again.
    ASSERT_TRUE(run_until("ad interstitial failed_to_load unit-b", 2)); // the next unit fails
    ASSERT_TRUE(run_until("ad interstitial load_requested unit-a", 5));
    // Had the fill not reset the wait, this second failure would be followed by 2 s instead of 1
    // s.
    EXPECT_NEAR(events.time_of("ad interstitial load_requested unit-a") -
                    events.time_of("ad interstitial failed_to_load unit-b"),
                1.0, 1.0 / 60 + 1e-9);
}

TEST_F(GlueTest, ARewardedAdThatFailsIsRetriedAfterAGrowingWaitAndAFillResetsIt) {
    ads::OfflineSettings s;
    s.units = {{"no-reward", UnitBehaviour::fail("No fill")}};
    game::GameSettings g;
    g.rewarded_video_id = "no-reward";
    start(s, g);
    run_for(10, 0.05);
    // Requests at 0.5 s, then 1, 2 and 4 s after each failure (which comes 0.3 s after its
    // request): 0.5, 1.8, 4.1, 8.4; the fourth failure, at 8.7, waits 8 s.
    EXPECT_EQ(requests(AdKind::Rewarded).size(), 4u);
    EXPECT_EQ(events.count("log RewardedAdFailedToLoad event received with message: No fill"), 4);
    // The waits of 1, 2, 4 and 8 s have been handed out, so the next failure would wait 16 s.
    EXPECT_EQ(glue().rewarded_retry().upcoming(), 16);
    // Changing the field is enough, because the retry makes its ad from the value it finds then.
    // That retry falls due at 8.7 + 8 = 16.7 s, within the 19 s that the two runs add up to.
    glue().RewardedVideoId = "lm-test-rewarded"; // the network is back
    run_for(9, 0.05);
    ASSERT_TRUE(events.saw("log RewardedAdLoaded event received"));
    EXPECT_EQ(glue().rewarded_retry().upcoming(), game::RetryBackoff::kFirst);
}

TEST_F(GlueTest, ShowInterstitialWhileTheAdIsStillLoadingDoesNothing) {
    start({}, with_interstitials({"lm-test-interstitial-slow"})); // fills 3 s after 0.5 s
    run_for(1);
    glue().ShowInterstitial();
    frame();
    EXPECT_FALSE(events.saw("ad interstitial shown lm-test-interstitial-slow"));
    EXPECT_FALSE(runtime->offline().overlay().showing);
    // This brings the clock to 4 s, past the fill at 3.5 s, so the same call now has an ad to
    // show.
    run_for(3);
    glue().ShowInterstitial();
    frame();
    EXPECT_TRUE(events.saw("ad interstitial shown lm-test-interstitial-slow"));
    EXPECT_TRUE(events.saw("log HandleInterstitialOpened event received"));
}

TEST_F(GlueTest, BeforeInitialisationTheBannerAndInterstitialCallsFindNothing) {
    ads::OfflineSettings s;
    // Keeps the SDK's answer far beyond the end of the test, so the glue has neither a banner nor
    // an interstitial when it is called.
    s.init_latency = 60;
    start(s);
    run_for(1);
    glue().showBanner();
    glue().HideBanner();
    glue().ShowInterstitial();
    frame();
    EXPECT_TRUE(events.starting("ad ").empty());
}

TEST_F(GlueTest, EveryHandlerWritesItsOwnLine) {
    ads::OfflineSettings s;
    // Only the failing unit is listed here; the scene's own units still load, as the expected
    // lines show.
    s.units = {{"bad-banner", UnitBehaviour::fail("Banner broke")}};
    start(s);
    // The banner's line comes after the interstitial's, so once it is seen both ads are loaded and
    // the interstitial can be shown below.
    ASSERT_TRUE(run_until("log HandleAdLoaded event received"));
    runtime->offline().tap_banner();
    frame();
    glue().ShowInterstitial();
    frame();
    runtime->offline().tap_showing();
    frame();
    runtime->offline().close_showing();
    frame();
    // A banner that fails, made on purpose.
    glue().BannerID = "bad-banner";
    // Uses the new BannerID at once and takes the place of the banner already there, whose
    // destruction is checked at the end.
    glue().loadBanner();
    run_for(0.5);
    // The prefix leaves out the rewarded ad's lines, which begin with "log Rewarded", so its
    // loading does not disturb the order compared here.
    EXPECT_EQ(events.starting("log Handle"),
              (std::vector<std::string>{
                  "log HandleInterstitialLoaded event received",
                  "log HandleAdLoaded event received",
                  "log HandleAdOpened event received",
                  "log HandleAdLeftApplication event received",
                  "log HandleAdClosed event received",
                  "log HandleInterstitialOpened event received",
                  "log HandleInterstitialLeftApplication event received",
                  "log HandleInterstitialClosed event received",
                  "log HandleFailedToReceiveAd event received with message: Banner broke",
              }));
    EXPECT_EQ(events.count("ad banner destroyed lm-test-banner"), 1) << "replaced, not added";
}

// An index inside the list loads that unit and leaves the counter alone: 2 gives unit-c with the
// counter still 0. For three units -1, -7 and 3 lie outside 0 to 2, so the counter steps from 0 to
// 1 and unit-b is loaded.
TEST_F(GlueTest, AnIndexOutsideTheListLoadsTheNextUnitOfTheRotation) {
    const struct {
        int id;
        const char* unit; // loaded
        int counter;      // afterwards
    } cases[] = {{-1, "unit-b", 1}, {-7, "unit-b", 1}, {3, "unit-b", 1}, {2, "unit-c", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start(three_units(), with_interstitials({"unit-a", "unit-b", "unit-c"}));
        run_for(1); // initialised: unit-a loaded, counter 0
        const std::size_t before = requests(AdKind::Interstitial).size();
        // No frame runs between this call and the count, so the request has to be made within the
        // call itself.
        glue().LoadInterstitial(c.id);
        const auto after = requests(AdKind::Interstitial);
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.back().unit, c.unit);
        EXPECT_EQ(glue().interstitialCounter, c.counter);
        end_run();
    }
}

TEST_F(GlueTest, ANewRewardedAdDestroysTheOldOneFirst) {
    start();
    // By now the first ad has loaded, so it is a finished ad that gets replaced and not one still
    // on its way.
    run_for(1);
    glue().CreateAndLoadRewardedAd();
    run_for(0.5);
    EXPECT_EQ(events.starting("ad rewarded created"),
              (std::vector<std::string>{"ad rewarded created lm-test-rewarded",
                                        "ad rewarded created lm-test-rewarded"}));
    EXPECT_EQ(events.count("ad rewarded destroyed lm-test-rewarded"), 1);
    EXPECT_EQ(events.count("log RewardedAdLoaded event received"), 2)
        << "one for each; the first loaded before it was replaced";
}

TEST_F(GlueTest, RewardedAdCallsSuccessOnTheRewardAndFailWhenItCannotShow) {
    start();
    int success = 0, fail = 0;
    auto ok = [&] { ++success; };
    auto no = [&] { ++fail; };
    run_for(0.6); // initialised, the rewarded ad still loading
    // No frame has to pass: with the ad not ready, Fail must have run by the time the call
    // returns.
    glue().ShowRewardedAd(ok, no);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(events.count("log Rewarded ad is not ready yet"), 1);
    ASSERT_TRUE(run_until("log RewardedAdLoaded event received"));
    glue().ShowRewardedAd(ok, no);
    frame();
    EXPECT_TRUE(events.saw("log RewardedAdOpening event received"));
    runtime->offline().close_showing();
    frame();
    // Both calls passed the same pair of callbacks, so one of each shows that closing after the
    // reward does not run Fail as well.
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(events.saw("log RewardedAdClosed event received"));
    // A fresh one is on its way at once.
    EXPECT_EQ(requests(AdKind::Rewarded).size(), 2u);
    // Shown while an interstitial is up: the SDK refuses, Fail runs, a new ad is made.
    run_for(0.5);
    // The second ad must be ready here; otherwise the call below would run Fail for want of an ad
    // and never reach the SDK's refusal.
    ASSERT_EQ(events.count("log RewardedAdLoaded event received"), 2);
    glue().ShowInterstitial();
    frame();
    glue().ShowRewardedAd(ok, no);
    frame();
    EXPECT_EQ(fail, 2);
    EXPECT_TRUE(events.saw(
        "log RewardedAdFailedToShow event received with message: Another ad is showing"));
    // One from initialisation, one after the close and one after the refused show.
    EXPECT_EQ(requests(AdKind::Rewarded).size(), 3u);
}

TEST_F(GlueTest, WithoutARewardedAdShowRewardedAdOnlyCallsFail) {
    start();
    // Cleared before any frame has run, and so ahead of initialisation, which is when the rewarded
    // ad would be made.
    glue().rewardedAdUsed = false;
    run_for(1);
    int fail = 0;
    glue().ShowRewardedAd([] {}, [&] { ++fail; });
    EXPECT_EQ(fail, 1);
    EXPECT_FALSE(events.saw("log Rewarded ad is not ready yet"));
}

TEST_F(GlueTest, PackageNameIsLoggedAtTheStartAndFormsTheStoreLink) {
    game::GameSettings g;
    g.package_name = "org.example.mason";
    start({}, g);
    run_for(0.1);
    EXPECT_EQ(events.count("log Package Name IS :org.example.mason"), 1);
    EXPECT_FALSE(events.saw("log Enter a valid package name in inspector view!"));
    // The link is the market address with the package name as its id, and it is recorded during
    // the call, without waiting for a frame.
    glue().RateUs();
    EXPECT_TRUE(events.saw("url market://details?id=org.example.mason"));
}

TEST_F(GlueTest, SettingsWinOverTheScenesUnitsAndDefaultsAreTheTestUnits) {
    start();
    EXPECT_EQ(glue().BannerID, "lm-test-banner");
    EXPECT_EQ(glue().RewardedVideoId, "lm-test-rewarded");
    EXPECT_EQ(glue().PackageName, "");
    EXPECT_EQ(glue().InterstitialIds,
              (std::vector<std::string>{"lm-test-interstitial", "lm-test-interstitial-slow"}))
        << "from the scene";
    end_run();
    // The rewarded unit stays unset on purpose. A list from the settings replaces the scene's list
    // whole, so two units become one and nothing is merged.
    game::GameSettings g = with_interstitials({"x"});
    g.banner_id = "my-banner";
    start({}, g);
    EXPECT_EQ(glue().BannerID, "my-banner");
    EXPECT_EQ(glue().InterstitialIds, std::vector<std::string>{"x"});
}

} // namespace
} // namespace lm::testing
