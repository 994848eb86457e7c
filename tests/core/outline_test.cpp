// The marker of a part's place: "P outline" shows faintly while P can be placed and goes on
// P's drop; scenes without markers run as before. On stage 4's own rules.
#include "core/drag_frame.h"
#include "stages/stage4/scene4.h"
#include "tests/support/world_fixture.h"

namespace lm::testing {
namespace {

constexpr const char* kPieces[] = {"wall", "LeftW", "RightW", "BW1", "L1", "L2"};
// A spot inside each piece's drop zone, in placement order.
constexpr Vec2 kInside[] = {{0, -1}, {-4.3f, -0.5f}, {3.8f, 0}, {0, 0}, {-4.5f, -1}, {4.4f, -1}};

class OutlineFixture : public WorldFixture {
  protected:
    // Markers for the pieces named in `marked` only.
    void build(std::initializer_list<const char*> marked) {
        sprite("Arrow", {0.14f, 2.24f, 0}, false, 80).get<Sprite>()->color = kHidden;
        for (const char* c : {"click", "tsk", "End"})
            cue(c);
        for (const char* b : {"ts", "ts2", "ts3", "ts4", "ts5", "ts6"})
            burst(b);
        GameObject& walls = engine.world().create("Walls");
        for (const char* p : kPieces)
            sprite(p, {-8, 5, 0}, true, 10, &walls);
        for (const char* p : marked)
            sprite(std::string(p) + " outline", {0, 0, 0}, false, 6).get<Sprite>()->color = kHidden;
        sprite("Next", {7.2f, 2.2f, 0}, true, 70);
        engine.world().create("Scene4").add<game::Scene4>();
    }
    Sprite& marker(const char* part) {
        return *engine.find(std::string(part) + " outline").get<Sprite>();
    }
    bool shown(const char* part) {
        const Sprite& s = marker(part);
        return s.outline && s.color.a > 0;
    }
    // Takes the waiting piece at the supply spot into its zone.
    void place(std::size_t i) {
        engine.pointer_down({0.1223f, 0.8f});
        frames();
        engine.pointer_move(kInside[i]);
        frames();
        engine.pointer_up();
        frames();
    }
};

TEST_F(OutlineFixture, EachMarkerShowsFromItsDragUntilItsDropAndNoOtherIsShownMeanwhile) {
    build({"wall", "LeftW", "RightW", "BW1", "L1", "L2"});
    frames();
    EXPECT_FALSE(shown("wall")) << "the piece is still flying in";
    seconds(1.2);
    for (std::size_t i = 0; i < std::size(kPieces); ++i) {
        SCOPED_TRACE(kPieces[i]);
        ASSERT_NE(engine.find(kPieces[i]).get<game::Scene4Drag>(), nullptr);
        for (std::size_t j = 0; j < std::size(kPieces); ++j)
            EXPECT_EQ(shown(kPieces[j]), i == j) << kPieces[j];
        // Faint: seen, but see-through, in the marker's own place and order.
        EXPECT_GT(marker(kPieces[i]).color.a, 0.3f);
        EXPECT_LT(marker(kPieces[i]).color.a, 1.0f);
        EXPECT_EQ(marker(kPieces[i]).order, 6);
        // A try that misses keeps the marker; the drop hides it in the same frame.
        engine.pointer_down({0.1223f, 0.8f});
        frames();
        engine.pointer_up();
        frames();
        EXPECT_TRUE(shown(kPieces[i])) << "after a release outside the zone";
        place(i);
        EXPECT_FALSE(shown(kPieces[i]));
        EXPECT_EQ(marker(kPieces[i]).color, kHidden);
        seconds(2.1);
    }
    EXPECT_EQ(engine.find("Next").position().x, 4.01f);
}

TEST_F(OutlineFixture, PiecesWithoutAMarkerArePlacedAsBeforeAndNoFaultIsLogged) {
    build({"LeftW"});
    seconds(1.2);
    for (std::size_t i = 0; i < std::size(kPieces); ++i) {
        SCOPED_TRACE(kPieces[i]);
        ASSERT_NE(engine.find(kPieces[i]).get<game::Scene4Drag>(), nullptr);
        EXPECT_EQ(shown("LeftW"), i == 1);
        place(i);
        seconds(2.1);
    }
    EXPECT_TRUE(rec.only("fault").empty()) << rec.only("fault").front();
    EXPECT_TRUE(rec.saw("play End"));
}

TEST_F(OutlineFixture, AMarkerWithoutASpriteIsLeftAlone) {
    build({});
    engine.world().create("wall outline");
    seconds(1.2);
    place(0);
    EXPECT_TRUE(rec.only("fault").empty());
    EXPECT_TRUE(engine.tweens().running(engine.find("LeftW"), TweenKind::Move))
        << "the stage went on";
}

} // namespace
} // namespace lm::testing
