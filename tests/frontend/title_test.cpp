// The title scene: its start, the per-frame checks (orientation, back key, loading bar), the
// buttons and the states they lead through.
#include "tests/support/title_fixture.h"

#include "core/effects.h"
#include "engine/input/buttons.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/sprite.h"

namespace lm::testing {
namespace {

// The two resting places of the object "pop", the exit dialog: in view, and parked to the right of
// it.
constexpr Vec2 kDialogShown{-0.06f, -0.59f};
constexpr Vec2 kDialogAway{10.6f, 0};

// Compares x and y to within 1e-4 and ignores z, since the dialog's places are given in the plane
// only.
bool near(Vec3 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }

class Title : public TitleFixture {
  protected:
    // "play" and "RateUs" are TouchButtons with an `enabled` flag, while "PrivacyPolicies" is a
    // UiButton with `interactable`, hence two helpers. `require` is used because a missing button
    // is an error in the scene, not a button that is off.
    bool touch_enabled(const std::string& name) const {
        return engine->find(name).require<TouchButton>().enabled;
    }
    bool privacy_enabled() const {
        return engine->find("PrivacyPolicies").require<UiButton>().interactable;
    }
    // All three main buttons on (or all off).
    void expect_main_buttons(bool on) const {
        EXPECT_EQ(touch_enabled("play"), on);
        EXPECT_EQ(touch_enabled("RateUs"), on);
        EXPECT_EQ(privacy_enabled(), on);
    }
    // The bar fills by widening its sprite, so the sprite's width is the loading progress.
    float bar_width() const { return engine->find("FillingBar").require<SpriteRenderer>().size.x; }
};

TEST_F(Title, StartSetsUpTheViewTheAdsTheMusicAndTheRockingButtons) {
    start();
    EXPECT_EQ(engine->camera().aspect, 1.5f);
    EXPECT_EQ(fullscreen, std::vector<bool>{false});
    EXPECT_TRUE(menu().check);
    EXPECT_FALSE(menu().isOk);
    EXPECT_TRUE(events.saw("sound Bgs"));
    EXPECT_TRUE(engine->find("flower").get<ParticleSystem>()->is_playing());
    for (const char* b : {"play", "RateUs"}) {
        EXPECT_TRUE(touch_enabled(b)) << b;
        EXPECT_NE(engine->find(b).get<game::ButtonEffect>(), nullptr) << b;
    }
    EXPECT_FALSE(engine->find("PolicyPanel").active());
    EXPECT_FALSE(engine->find("LoadingBg").active());
    // The title bounces down to (0.03, 1.1) and back.
    float low = at("Title").y, high = low;
    // 150 frames at 60 a second cover 2.5 s, enough for the title to go down and come back. The
    // lowest and highest y seen are kept instead of sampling set moments, so the test does not
    // depend on the exact timing of the bounce.
    for (int i = 0; i < 150; ++i) {
        frame();
        low = std::min(low, at("Title").y);
        high = std::max(high, at("Title").y);
        EXPECT_NEAR(at("Title").x, 0.03f, 1e-5);
    }
    EXPECT_NEAR(low, 1.1f, 1e-3);
    EXPECT_NEAR(high, 1.75f, 1e-3) << "back up to where the scene put it";
    // The banner is shown once the SDK has one.
    EXPECT_TRUE(runtime->offline().overlay().banner_visible);
}

TEST_F(Title, OrientationIsForcedEveryFrame) {
    start();
    const std::size_t before = orientations.size();
    run_for(0.5);
    // Half a second is 30 frames, with one request in each; the loop after it also covers the
    // requests made during the start.
    EXPECT_EQ(orientations.size() - before, 30u);
    for (Orientation o : orientations)
        EXPECT_EQ(o, Orientation::LandscapeLeft);
}

// In each of the three states `check` is false, and a second back key must change nothing. The
// dialog stays where the state left it: in view for the exit dialog, away for the other two. Each
// case starts a new run and ends it, so no state carries over to the next.
TEST_F(Title, BackKeyIsIgnoredWhileThePanelTheDialogOrTheBarIsUp) {
    const struct {
        const char* state;
        std::function<void()> enter;
        Vec2 dialog; // where "pop" is after the second back key has had time to act
    } cases[] = {
        {"policy panel", [this] { tap("PrivacyPolicies"); }, kDialogAway},
        {"exit dialog", [this] { back(); }, kDialogShown},
        {"loading", [this] { tap("play"); }, kDialogAway},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        start();
        c.enter();
        run_for(0.2);
        // Counted after the state is entered, because the tap on "play" makes a click of its own;
        // the comparison below then covers the back key alone.
        const long clicks = events.count("sound click");
        back();
        run_for(1.6);
        EXPECT_TRUE(near(at("pop"), c.dialog));
        EXPECT_FALSE(menu().check);
        EXPECT_FALSE(touch_enabled("play"));
        EXPECT_FALSE(privacy_enabled());
        EXPECT_EQ(events.count("sound click"), clicks);
        end_run();
    }
}

TEST_F(Title, AfterNoTheBackKeyOpensTheDialogAgain) {
    start();
    back();
    run_for(1.6);
    ASSERT_TRUE(near(at("pop"), kDialogShown));
    expect_main_buttons(false);
    // The buttons and `check` come back at once on "no", before the dialog has slid away; the 1.6
    // s after that are for its movement.
    tap("no");
    EXPECT_TRUE(menu().check);
    expect_main_buttons(true);
    run_for(1.6);
    EXPECT_TRUE(near(at("pop"), kDialogAway));
    back();
    run_for(1.6);
    EXPECT_TRUE(near(at("pop"), kDialogShown));
    EXPECT_FALSE(menu().check);
    EXPECT_EQ(events.count("sound click"), 1) << "only the no button clicks";
}

TEST_F(Title, YesQuits) {
    start();
    back();
    run_for(1.6);
    tap("yes");
    EXPECT_TRUE(engine->quit_requested());
    // One click in the whole run: "yes" makes it, and the back key that opened the dialog is
    // silent.
    EXPECT_EQ(events.starting("sound click").size(), 1u);
}

TEST_F(Title, ThePolicyPanelOpensAndClosesWithItsButtons) {
    start();
    tap("PrivacyPolicies");
    EXPECT_TRUE(engine->find("PolicyPanel").active());
    EXPECT_TRUE(engine->find("PolicyClose").active());
    EXPECT_FALSE(menu().check);
    expect_main_buttons(false);
    tap("play"); // under the panel, and off anyway
    // `isOk` is what a working play button sets to start the bar, so false here shows that the tap
    // did nothing.
    EXPECT_FALSE(menu().isOk);
    tap("PolicyClose");
    EXPECT_FALSE(engine->find("PolicyPanel").active());
    EXPECT_TRUE(menu().check);
    expect_main_buttons(true);
    EXPECT_FALSE(events.saw("sound click")) << "the panel makes no sound";
}

// Closing the panel sets `check` and turns the main buttons back on, which in the middle of
// loading would give the player a live menu under the bar. The press therefore goes straight to
// the engine at the hidden button's position, and neither effect may appear.
TEST_F(Title, TheHiddenCloseButtonCannotBePressedWhileTheBarFills) {
    start();
    tap("play");
    const Vec3 close = engine->find("PolicyClose").position();
    engine->pointer_down({close.x, close.y});
    frame();
    engine->pointer_up();
    frame();
    EXPECT_FALSE(menu().check) << "still loading";
    EXPECT_FALSE(touch_enabled("play"));
}

TEST_F(Title, RateUsOpensTheStorePageFromTheSettingsAndChangesNoState) {
    game::GameSettings g;
    g.store_page = "https://example.org/our-game";
    start({}, g);
    tap("RateUs");
    EXPECT_EQ(events.starting("url"), std::vector<std::string>{"url https://example.org/our-game"});
    EXPECT_TRUE(events.saw("sound click"));
    EXPECT_TRUE(menu().check);
    expect_main_buttons(true);
}

TEST_F(Title, TheBarLoadsStageOneOnTheFrameAfterItPassesItsFullWidth) {
    start();
    // Gives the SDK time to have an interstitial ready before play is pressed; the next test
    // covers the case where it has none.
    run_for(1);
    tap("play");
    EXPECT_TRUE(events.saw("sound click"));
    EXPECT_TRUE(menu().isOk);
    EXPECT_FALSE(menu().check);
    float last = bar_width();
    int frames_at_full = 0;
    // The time limit only keeps a bar that never finishes from hanging the test; the ASSERT after
    // the loop then reports it.
    while (!engine->pending_scene() && engine->time() < 20) {
        frame();
        const float w = bar_width();
        EXPECT_TRUE(engine->find("LoadingBg").active());
        if (!engine->pending_scene()) {
            EXPECT_NEAR(w - last, 1.5f / 60, 1e-4) << "grows 1.5 units a second";
            // `last` is the width before this frame's growth. Each growing frame adds 1.5 / 60 =
            // 0.025, and growth is allowed only from a width below full, so the bar may overshoot
            // by less than one step.
            EXPECT_LT(last, game::MainMenu::kFullBar) << "kept growing after it was full";
        } else {
            EXPECT_EQ(w, last) << "the loading frame does not grow it";
            EXPECT_GE(w, game::MainMenu::kFullBar);
        }
        // Counts the frame that first reaches the full width and the loading frame, which leaves
        // the width alone. A count of 1 would mean that the scene was asked for in the same frame
        // the bar filled.
        frames_at_full += w >= game::MainMenu::kFullBar;
        last = w;
    }
    ASSERT_EQ(engine->pending_scene(), std::optional<int>(1));
    EXPECT_EQ(frames_at_full, 2) << "the frame it passed 9.6, then the frame that loads";
    EXPECT_FALSE(menu().isOk);
    // The interstitial was shown in the same frame, just before stage 1 was asked for.
    const long shown = events.index_of("ad interstitial shown lm-test-interstitial");
    ASSERT_GE(shown, 0);
    EXPECT_EQ(events.index_of("scene 1"), shown + 1);
}

TEST_F(Title, PlayBeforeTheSdkIsReadyLoadsStageOneAtOnceWithoutAnAd) {
    ads::OfflineSettings slow;
    // Longer than the 20 s the loop below waits, so the SDK cannot become ready during the test.
    slow.init_latency = 30;
    start(slow);
    tap("play");
    while (!engine->pending_scene() && engine->time() < 20)
        frame();
    ASSERT_EQ(engine->pending_scene(), std::optional<int>(1));
    EXPECT_FALSE(glue().initialized);
    EXPECT_TRUE(events.starting("ad ").empty());
    // Asking for a scene only marks it as pending; the change is made in the following frame, so
    // one more is needed before the index can be checked.
    frame();
    EXPECT_EQ(engine->scene_index(), 1);
    EXPECT_EQ(&glue(), game::MobAdsNetwork::instance) << "the glue came along";
    EXPECT_TRUE(events.starting("fault").empty());
}

} // namespace
} // namespace lm::testing
