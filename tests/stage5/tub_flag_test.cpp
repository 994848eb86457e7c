// The tub's rule holds only while A1 is set: with the flag off the tub neither presses, drops
// nor goes back; the stage's start clears the flag and the tap on "B2" sets it.
#include "app/game.h"
#include "core/game_manager.h"
#include "stages/stage5/scene5.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

using game::GameManager;

class Stage5Scene : public WorldFixture {
  protected:
    void SetUp() override {
        app::register_game(content.registry());
        GameManager::Instance().A1 = true; // left over from elsewhere: the start clears it
        engine.load_scene(5);
        frames(2);
    }
};

TEST_F(Stage5Scene, TheTubMovesByItsRuleOnlyWhileA1IsSet) {
    EXPECT_FALSE(GameManager::Instance().A1);
    engine.call_step(obj("Scene5"), "clickDown2");
    EXPECT_TRUE(GameManager::Instance().A1);
    seconds(1.1);
    GameObject& tub = obj("tub");
    ASSERT_NE(tub.get<game::Scene5Drag>(), nullptr);

    // Flag off: the press neither clicks nor lifts, the mixer does not take the tub, and the
    // release leaves it where it was dragged.
    GameManager::Instance().A1 = false;
    press(-1.75f, -0.25f);
    drag_to(1, 0);
    release();
    EXPECT_EQ(rec.count("play click"), 1) << "only the tap on B2";
    EXPECT_FALSE(rec.saw("burst conP"));
    EXPECT_NE(tub.get<game::Scene5Drag>(), nullptr);
    EXPECT_FLOAT_EQ(tub.position().x, 1);
    EXPECT_FLOAT_EQ(tub.position().y, 0);
    EXPECT_EQ(tub.get<Sprite>()->order, 20);

    // Flag on: let go off the mixer it goes back; dragged onto it, it drops and clears A1.
    GameManager::Instance().A1 = true;
    press(1, 0);
    drag_to(-1.5f, -1);
    release();
    EXPECT_EQ(rec.count("play click"), 2);
    EXPECT_FLOAT_EQ(tub.position().x, -1.75f);
    EXPECT_FLOAT_EQ(tub.position().y, -0.25f);
    press(-1.75f, -0.25f);
    drag_to(1, 0);
    frames();
    EXPECT_TRUE(rec.saw("burst conP"));
    EXPECT_TRUE(rec.saw("log g"));
    EXPECT_FALSE(GameManager::Instance().A1);
    EXPECT_EQ(tub.get<game::Scene5Drag>(), nullptr);
    EXPECT_FLOAT_EQ(tub.local_position().x, 0.44939f);
    EXPECT_FLOAT_EQ(tub.local_position().y, 0.5876f);
}

} // namespace
} // namespace lm::testing
