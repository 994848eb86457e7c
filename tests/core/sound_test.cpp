// Background music that outlives its scene, and the sound service.
#include "core/register.h"
#include "core/sound.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

TEST_F(WorldFixture, BackgroundMusicSurvivesTwoLoadsOfItsSceneWithoutARestart) {
    game::register_core(content.registry());
    content.set_scene_file(7, LM_TEST_DATA_DIR "/music_scene.json");
    engine.load_scene(7);
    frames(2);
    ASSERT_NE(game::BgSoundController::Instance(), nullptr);
    GameObject* first = &engine.find("Music");
    EXPECT_TRUE(first->survives_loads());
    engine.load_scene(7);
    frames(2);
    engine.load_scene(7);
    frames(2);
    int music = 0;
    for (GameObject* o : engine.world().objects())
        music += o->name() == "Music";
    EXPECT_EQ(music, 1);
    EXPECT_EQ(&engine.find("Music"), first);
    EXPECT_EQ(&game::BgSoundController::Instance()->object(), first);
    EXPECT_TRUE(first->get<AudioSource>()->is_playing());
    // The copies were made (and played on awake) but went before any start; the kept one
    // was never stopped.
    EXPECT_EQ(rec.count("stop Music"), 0);
}

TEST_F(WorldFixture, SoundControllerStartsOnlyWhenSilentAndStopsOnlyWhenPlaying) {
    cue("tsk", 0.4);
    auto& sc = game::SoundController::Inst(engine);
    EXPECT_EQ(&sc, &game::SoundController::Inst(engine));
    sc.SoundStop("tsk");
    sc.SoundPlaying("tsk");
    sc.SoundPlaying("tsk");
    EXPECT_EQ(rec.only("play"), std::vector<std::string>{"play tsk"});
    EXPECT_TRUE(rec.only("stop").empty());
    seconds(0.5); // ran out by itself
    sc.SoundPlaying("tsk");
    EXPECT_EQ(rec.count("play tsk"), 2);
    sc.SoundStop("tsk");
    EXPECT_EQ(rec.count("stop tsk"), 1);
}

// A scene binds touch buttons to the two steps with the cue's name as the argument.
class SoundButtons : public WorldFixture {
  protected:
    SoundButtons() {
        game::register_core(content.registry());
        content.set_scene_file(3, LM_TEST_DATA_DIR "/sound_buttons.json");
        content.set_scene_file(4, LM_TEST_DATA_DIR "/music_scene.json");
        engine.load_scene(3);
        frames();
    }
    void tap(Vec2 at) {
        engine.pointer_down(at);
        frames();
        engine.pointer_up();
        frames();
    }
};

TEST_F(SoundButtons, PressesPassTheCueNameAndNeverRestartOrStopASilentCue) {
    const struct {
        Vec2 at;
        const char* expect; // the cue's events so far
    } taps[] = {
        {{2, 0}, ""},                  // stop while silent: nothing
        {{-2, 0}, "play Bgs"},         // start
        {{-2, 0}, "play Bgs"},         // start while playing: not restarted
        {{2, 0}, "play Bgs,stop Bgs"}, // stop
        {{-2, 0}, "play Bgs,stop Bgs,play Bgs"},
    };
    for (const auto& t : taps) {
        tap(t.at);
        std::string got;
        for (const auto& e : rec.events)
            if (e == "play Bgs" || e == "stop Bgs") got += (got.empty() ? "" : ",") + e;
        EXPECT_EQ(got, t.expect) << "after the tap at " << t.at.x;
    }
    EXPECT_TRUE(rec.only("fault").empty());
}

TEST_F(SoundButtons, ABindingWithoutItsArgumentIsAFaultAndPlaysNothing) {
    tap({0, 2});
    EXPECT_EQ(rec.only("fault"), std::vector<std::string>{
                                     "fault step SoundPlaying on \"Sounds\" in press on \"Bare\""});
    EXPECT_TRUE(rec.only("play").empty());
}

TEST_F(SoundButtons, ItsObjectGoesWithItsSceneAndTheNextSceneGetsItsOwn) {
    game::SoundController* first = &game::SoundController::Inst(engine);
    EXPECT_EQ(&first->object(), &engine.find("Sounds")) << "the scene's own is the instance";
    engine.load_scene(4);
    frames();
    EXPECT_EQ(engine.try_find("Sounds"), nullptr);
    game::SoundController& next = game::SoundController::Inst(engine);
    EXPECT_EQ(next.object().name(), "SoundController");
    EXPECT_FALSE(next.object().survives_loads());
    next.SoundStop("Music"); // it reaches the new scene's cues
    EXPECT_EQ(rec.count("stop Music"), 1);
}

} // namespace
} // namespace lm::testing
