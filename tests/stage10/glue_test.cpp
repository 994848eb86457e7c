// Stage 10 and the advertising glue in this process: the interstitial asked for at the start,
// and "home" back to a title that starts nothing of the glue again.
#include "engine/sprite/sprite.h"
#include "tests/support/title_fixture.h"

namespace lm::testing {
namespace {

class Stage10Glue : public TitleFixture {
  protected:
    // The title, until the glue has its first interstitial; then stage 10.
    void reach_stage10() {
        start();
        ASSERT_TRUE(run_until("ad interstitial loaded lm-test-interstitial"));
        engine->load_scene(10);
        frame();
        ASSERT_EQ(engine->scene_index(), 10);
    }
};

TEST_F(Stage10Glue, ShowsTheInterstitialWhenItStarts) {
    reach_stage10();
    EXPECT_EQ(events.count("ad interstitial shown lm-test-interstitial"), 1);
    EXPECT_TRUE(events.starting("fault").empty());
    // The start step went on past the ad: the first options may be pressed.
    tap("Btn2");
    EXPECT_EQ(engine->find("Cmt2").require<Sprite>().sprite_name(), "C3");
}

TEST_F(Stage10Glue, HomeLoadsTheTitleWithTheKeptGlueAndNoSecondBanner) {
    reach_stage10();
    const long before = static_cast<long>(events.lines.size());
    engine->call_step(engine->find("Scene10"), "clickDownH");
    frame();
    frame();
    ASSERT_EQ(engine->scene_index(), 0);
    EXPECT_TRUE(glue().initialized);
    EXPECT_EQ(&engine->find("MobAdsNetwork").require<game::MobAdsNetwork>(), &glue());
    long glue_objects = 0;
    for (const auto& o : engine->world().objects())
        glue_objects += o->name() == "MobAdsNetwork" && !o->destroyed();
    EXPECT_EQ(glue_objects, 1) << "the title's own copy removed itself";
    const std::vector<std::string> after(events.lines.begin() + before, events.lines.end());
    // A second initialisation would make a new banner and a new rewarded ad.
    for (const std::string& line : after) {
        EXPECT_NE(line, "ad banner created lm-test-banner");
        EXPECT_NE(line, "ad rewarded created lm-test-rewarded");
    }
    EXPECT_EQ(events.count("ad banner created lm-test-banner"), 1);
}

} // namespace
} // namespace lm::testing
