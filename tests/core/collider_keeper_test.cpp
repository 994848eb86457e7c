// ColliderKeeper: a part dropped several times gets its box collider back for each placement.
#include "core/collider_keeper.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "engine/sprite/sprite.h"

#include <gtest/gtest.h>

namespace lm::game {
namespace {

class ColliderKeeperTest : public ::testing::Test {
  protected:
    ColliderKeeperTest() : content(LM_ASSET_DIR), engine(content) {
        collection.name = "test";
        // This box spans x from -0.5 to 1.5, while the 1 by 1 start box given to "boxed" parts
        // ends at 0.5. A pick at x 1.2 therefore hits only the box taken from the sprite.
        collection.sprites.push_back(
            {"boxed", "art/none.svg", {1, 1}, {0.5f, 0.5f}, Box{{0.5f, 0}, {2, 1}}});
        collection.sprites.push_back({"plain", "art/none.svg", {1, 1}, {0.5f, 0.5f}, {}});
    }

    GameObject& part(const char* sprite, Box start_box) {
        GameObject& o = engine.world().create("Hmmr");
        o.add<Sprite>(&collection, collection.find(sprite));
        o.add<BoxCollider>().box = start_box;
        o.add<ColliderKeeper>();
        return o;
    }
    void frame() { engine.frame(1.0 / 60); }
    // Dereferences the collider, so the part must have one: in a loop, a frame has to restore it
    // before the next drop.
    void drop(GameObject& o) { o.remove(*o.get<BoxCollider>()); }

    Content content;
    Engine engine;
    SpriteCollection collection;
};

TEST_F(ColliderKeeperTest, APartThatLostItsColliderCanBePressedAgainFromTheNextFrame) {
    GameObject& o = part("boxed", Box{{0, 0}, {1, 1}});
    frame();
    for (int placement = 0; placement < 4; ++placement) {
        SCOPED_TRACE(placement);
        drop(o);
        // No frame has run since the removal, so the pick must miss at once and the keeper has not
        // yet had its turn.
        EXPECT_EQ(engine.pick({1.2f, 0}), nullptr) << "gone once dropped";
        frame();
        const auto* col = o.get<BoxCollider>();
        ASSERT_NE(col, nullptr);
        EXPECT_FLOAT_EQ(col->box.center.x, 0.5f) << "the sprite's collider data";
        EXPECT_FLOAT_EQ(col->box.size.x, 2);
        EXPECT_EQ(engine.pick({1.2f, 0}), &o);
    }
    // get() hands back a single collider and would hide a duplicate, so all components are counted
    // after four rounds of drop and restore.
    int colliders = 0;
    for (const auto& c : o.components())
        colliders += dynamic_cast<BoxCollider*>(c.get()) != nullptr;
    EXPECT_EQ(colliders, 1) << "one at a time";
}

TEST_F(ColliderKeeperTest, WithoutColliderDataItRestoresTheBoxThePartStartedWith) {
    GameObject& o = part("plain", Box{{0, 0.3f}, {0.8f, 0.6f}});
    // Runs the keeper once while the start box is still on the part, before the drop takes it
    // away.
    frame();
    drop(o);
    frame();
    const auto* col = o.get<BoxCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_FLOAT_EQ(col->box.center.y, 0.3f);
    EXPECT_FLOAT_EQ(col->box.size.x, 0.8f);
}

TEST_F(ColliderKeeperTest, APartWithItsColliderIsLeftAlone) {
    GameObject& o = part("boxed", Box{{0, 0}, {1, 1}});
    const auto* first = o.get<BoxCollider>();
    for (int i = 0; i < 3; ++i)
        frame();
    // Comparing addresses also catches a collider that was removed and replaced by an equal one.
    EXPECT_EQ(o.get<BoxCollider>(), first);
    EXPECT_FLOAT_EQ(first->box.size.x, 1) << "the scene's own box, not the sprite's";
}

} // namespace
} // namespace lm::game
