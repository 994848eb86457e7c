/*
 * Checks what the request builder keeps and that the offline SDK records each load with the
 * request it carried. The second test makes four loads on three kinds of ad and reads them back
 * through requests() in call order.
 */
#include "ads_fixture.h"

namespace lm::ads::testing {
namespace {

TEST(AdRequestBuilder, KeepsKeywordsOnceAndTheLastValueOfAnExtra) {
    const AdRequest request = AdRequestBuilder()
                                  .add_keyword("game")
                                  .add_keyword("kids")
                                  .add_keyword("game")
                                  .add_extra("npa", "0")
                                  .add_extra("npa", "1")
                                  .build();
    // The second "game" is dropped and the first keeps its place, while for an extra the later
    // value replaces the earlier one.
    EXPECT_EQ(request.keywords, (std::vector<std::string>{"game", "kids"}));
    EXPECT_EQ(request.extra("npa"), "1");
    EXPECT_EQ(request.extras.size(), 1u);
    // A key that was never added reads as an empty string.
    EXPECT_EQ(request.extra("missing"), "");
    EXPECT_TRUE(request.has_keyword("kids"));
    // Whole keywords are compared, so a prefix is no match.
    EXPECT_FALSE(request.has_keyword("kid"));
}

TEST_F(OfflineAds, EveryLoadRequestIsRecordedWithWhatItCarried) {
    start();
    const AdRequest request = AdRequestBuilder().add_keyword("game").add_extra("npa", "1").build();
    BannerView banner(*sdk, "lm-test-banner");
    InterstitialAd inter(*sdk, "lm-test-interstitial");
    RewardedAd rewarded(*sdk, "not-a-unit"); // failing loads are recorded too
    banner.load(request);
    inter.load(request);
    rewarded.load(request);
    // A second load on the same ad with another request: seen[1] must still hold the first one.
    inter.load(AdRequestBuilder().add_keyword("house").build());
    at(1);

    const std::vector<RecordedRequest> seen = sdk->requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, AdKind::Banner);
    EXPECT_EQ(seen[0].unit, "lm-test-banner");
    EXPECT_EQ(seen[1].kind, AdKind::Interstitial);
    EXPECT_EQ(seen[2].kind, AdKind::Rewarded);
    EXPECT_EQ(seen[2].unit, "not-a-unit");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].request, request);
        EXPECT_EQ(seen[i].request.extra("npa"), "1") << i;
    }
    EXPECT_EQ(seen[3].request.extra("npa"), "") << "a request without npa is seen as such";
    EXPECT_EQ(seen[3].request.keywords, std::vector<std::string>{"house"});
}

} // namespace
} // namespace lm::ads::testing
