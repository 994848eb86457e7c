// The kept music of one engine must not outlive it: a second engine in the same process (the
// next test, or a new run) keeps its own music object.
#include "core/register.h"
#include "core/sound.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace lm::testing {
namespace {

TEST(KeptMusic, ASecondEngineKeepsItsOwnMusicAfterTheFirstIsGone) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Content content(LM_ASSET_DIR);
        game::register_core(content.registry());
        content.set_scene_file(7, LM_TEST_DATA_DIR "/music_scene.json");
        auto engine = std::make_unique<Engine>(content);
        engine->load_scene(7);
        engine->frame(1.0 / 60);
        engine->frame(1.0 / 60);
        GameObject* music = engine->try_find("Music");
        ASSERT_NE(music, nullptr) << "the music object removed itself";
        ASSERT_NE(game::BgSoundController::Instance(), nullptr);
        EXPECT_EQ(&game::BgSoundController::Instance()->object(), music);
        EXPECT_TRUE(music->get<AudioSource>()->is_playing());
        engine.reset();
        EXPECT_EQ(game::BgSoundController::Instance(), nullptr) << "left pointing at a gone engine";
    }
}

} // namespace
} // namespace lm::testing
