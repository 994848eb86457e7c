// The window's picture of a shown ad, and where a press on it goes.
#include "ads/interstitial_ad.h"
#include "frontend/ad_overlay.h"

#include <gtest/gtest.h>

namespace lm::testing {
namespace {

using game::OverlayHit;

const ViewCamera kView{}; // x -5.625..5.625, y -3.75..3.75

// The overlay with just a banner up: `showing` stays empty, so the hit test has no card or close
// button to consider.
ads::OverlayState banner_only() {
    ads::OverlayState s;
    s.banner_visible = true;
    s.banner_unit = "lm-test-banner";
    return s;
}
// A full-screen ad of the given kind over a banner that is still up. Leaving the banner visible
// lets the tests check which of the two wins where they overlap.
ads::OverlayState card(ads::AdKind kind) {
    ads::OverlayState s = banner_only();
    s.showing = kind;
    s.showing_unit = "lm-test-interstitial";
    return s;
}

// With a card up the whole view belongs to it, its corners and the banner's strip included; only
// the close button goes before it. The points (3.825, 2.45) and (4.5, 3.1) hit that button, while
// (2.9, 2.45) falls back to the card. The banner's top edge still counts as banner.
TEST(AdOverlay, PressesLandOnTheCardItsCloseButtonOrTheBanner) {
    const struct {
        const char* what;
        ads::OverlayState state;
        Vec2 at;
        OverlayHit hit;
    } cases[] = {
        {"nothing up", {}, {0, -3.6f}, OverlayHit::None},
        {"banner strip", banner_only(), {-5.5f, -3.7f}, OverlayHit::Banner},
        {"banner's top edge", banner_only(), {0, -3.75f + game::kBannerHeight}, OverlayHit::Banner},
        {"above the banner", banner_only(), {0, -3.0f}, OverlayHit::None},
        {"card", card(ads::AdKind::Interstitial), {0, 0}, OverlayHit::Card},
        {"card over the banner", card(ads::AdKind::Interstitial), {0, -3.6f}, OverlayHit::Card},
        {"close button", card(ads::AdKind::Interstitial), {3.825f, 2.45f}, OverlayHit::Close},
        {"close, rewarded, its edge", card(ads::AdKind::Rewarded), {4.5f, 3.1f}, OverlayHit::Close},
        {"beside the close", card(ads::AdKind::Interstitial), {2.9f, 2.45f}, OverlayHit::Card},
        {"the screen's corner", card(ads::AdKind::Interstitial), {5.5f, 3.7f}, OverlayHit::Card},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game::hit_ad_overlay(c.state, kView, c.at), c.hit);
    }
}

// The overlay is appended, so the scene's items keep their places and later sprites lie in front.
// Two scene items and a banner make 3; the second call adds another banner, the card and the close
// button as items 3, 4 and 5, which makes 6.
TEST(AdOverlay, AdsAreDrawnInFrontOfTheSceneAlongTheViewsEdges) {
    RenderList list;
    list.items.resize(2); // the scene's
    game::add_ad_overlay(banner_only(), list);
    ASSERT_EQ(list.items.size(), 3u);
    const DrawSprite& b = list.items[2].sprite;
    EXPECT_EQ(b.art, "art/ads/banner.svg");
    EXPECT_FLOAT_EQ(b.width, 11.25f);
    EXPECT_FLOAT_EQ(b.y - b.height / 2, -3.75f) << "on the bottom edge";
    game::add_ad_overlay(card(ads::AdKind::Rewarded), list);
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.items[4].sprite.art, "art/ads/rewarded.svg");
    EXPECT_FLOAT_EQ(list.items[4].sprite.height, 7.5f);
    EXPECT_EQ(list.items[5].sprite.art, "art/ads/close.svg") << "the close button on top";
}

TEST(AdTouchRouter, ATouchThatStartsOnTheAdStaysWithTheAdAndOthersGoToTheGame) {
    auto clock = std::make_shared<ads::ManualClock>();
    ads::OfflineSdk sdk({}, clock);
    using Phase = game::AdTouchRouter::Phase;
    // The router decides on Down who owns a touch and keeps to it until Up; true means the ad took
    // the event, false leaves it to the game.
    game::AdTouchRouter router;
    EXPECT_FALSE(router.route(Phase::Down, {0, 0}, kView, sdk)) << "no ad: the game's";
    EXPECT_FALSE(router.route(Phase::Up, {0, 0}, kView, sdk));

    ads::InterstitialAd ad(sdk, "lm-test-interstitial");
    ad.load({});
    clock->advance_by(1);
    sdk.settle();
    ad.show();
    ASSERT_TRUE(sdk.overlay().showing);
    // Drops the events of loading and showing, so the list checked at the end holds just what the
    // touches caused.
    sdk.drain_events();
    // A press on the card (over a game button, say) is the card's, and so is its release.
    EXPECT_TRUE(router.route(Phase::Down, {0, -1}, kView, sdk));
    EXPECT_TRUE(router.route(Phase::Move, {1, -1}, kView, sdk));
    EXPECT_TRUE(router.route(Phase::Up, {1, -1}, kView, sdk));
    ASSERT_TRUE(sdk.overlay().showing) << "a tap on the card leaves it up";
    // The close button closes it; the rest of that touch still belongs to the ad.
    EXPECT_TRUE(router.route(Phase::Down, {3.825f, 2.45f}, kView, sdk));
    // The press itself closes the ad. The Move and Up that follow find no ad showing, so a router
    // that looked only at the current overlay would leak them to the game.
    EXPECT_FALSE(sdk.overlay().showing);
    EXPECT_TRUE(router.route(Phase::Move, {0, 0}, kView, sdk));
    EXPECT_TRUE(router.route(Phase::Up, {0, 0}, kView, sdk));
    // The next touch is the game's again.
    EXPECT_FALSE(router.route(Phase::Down, {0, 0}, kView, sdk));
    EXPECT_FALSE(router.route(Phase::Up, {0, 0}, kView, sdk));
    std::vector<std::string> what;
    for (const auto& e : sdk.drain_events())
        what.emplace_back(ads::to_string(e.type));
    EXPECT_EQ(what, (std::vector<std::string>{"clicked", "closed"}));
}

} // namespace
} // namespace lm::testing
