// Background music that outlives its scene, and the sound service.
#include "core/register.h"
#include "core/sound.h"
#include "fixture.h"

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
    engine.destroy(engine.find("SoundController"));
    frames();
}

} // namespace
} // namespace lm::testing
