// The sprite toolkit (switching sprites, colliders from sprite data, colour), the sprite
// animator, and sounds and particle bursts as engine state.
#include "engine/render/build_render_list.h"
#include "engine/render/frame_changes.h"
#include "engine/sprite/animator.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace lm::testing {
namespace {

TEST_F(EngineTest, SetSpriteSwitchesWithinItsCollectionAndAMissingNameIsAFault) {
    GameObject& peg = brick("peg", {});
    Sprite& s = *peg.get<Sprite>();
    s.set_sprite("shadow");
    EXPECT_EQ(s.sprite_name(), "shadow");
    EXPECT_EQ(s.def()->size.y, 0.2f);
    std::string missing;
    try {
        // Only the capital differs, so this also shows that sprite names are matched by case. The
        // fault is caught by hand because its text is checked as well.
        s.set_sprite("Shadow");
    } catch (const Fault& f) {
        missing = f.missing();
    }
    EXPECT_EQ(missing, "sprite \"Shadow\" in the collection of \"peg\"");
    // A failed switch leaves the sprite as it was.
    EXPECT_EQ(s.sprite_name(), "shadow");
}

TEST_F(EngineTest, SetSpriteMakesANewColliderFromSpriteDataWhenTheOldOneWasRemoved) {
    struct Case {
        const char* what;
        bool remove_collider;
        const char* sprite;
        bool collider_after;
        Box box; // of the collider after, when there is one
    };
    // The first and last rows switch to the same sprite and differ only in whether the old
    // collider is there. Its data, {0.1, 0} and {0.4, 0.5}, is used only when a new collider has
    // to be made; a kept one holds on to {0, 0} and {1, 0.5}.
    const Case cases[] = {
        {"removed, sprite with collider data", true, "brick_half", true, {{0.1f, 0}, {0.4f, 0.5f}}},
        {"removed, sprite without collider data", true, "shadow", false, {}},
        {"kept: stays as it was", false, "brick_half", true, {{0, 0}, {1, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& peg = brick(c.what, {});
        BoxCollider* old = peg.get<BoxCollider>();
        if (c.remove_collider) peg.remove(*old);
        peg.get<Sprite>()->set_sprite(c.sprite);
        const BoxCollider* now = peg.get<BoxCollider>();
        // Stops on a mismatch, so the row without a collider is the only one that skips the checks
        // below.
        ASSERT_EQ(now != nullptr, c.collider_after);
        if (!now) continue;
        EXPECT_EQ(now == old, !c.remove_collider);
        EXPECT_EQ(now->box.center.x, c.box.center.x);
        EXPECT_EQ(now->box.size.x, c.box.size.x);
        EXPECT_EQ(now->box.size.y, c.box.size.y);
        // Counting comes after a frame, so that a removed collider still in the list, or a second
        // one added during the frame, would show up.
        frames();
        int colliders = 0;
        for (const auto& comp : peg.components())
            colliders += comp->type_name() == "BoxCollider2D";
        EXPECT_EQ(colliders, 1);
    }
}

// A texture offset belongs to a shared material: every sprite drawn with it shows it.
TEST_F(EngineTest, SpritesSharingAMaterialAllShowItsTextureOffset) {
    const struct {
        const char* name;
        const char* material; // "" : the picture's own
        bool shifted;
    } cases[] = {{"same picture", "", true},
                 {"named after the picture", "", true},
                 {"own material", "rocks", false},
                 {"the scrolled one by name", "clouds", true}};
    // Made before the others, so it is item 0 of the list and the table's rows follow as items 1
    // to 4.
    GameObject& scrolled = brick("scrolled", {0, 0, 0});
    const std::string art = scrolled.get<Sprite>()->def()->art;
    scrolled.get<Sprite>()->material = "clouds";
    for (const auto& c : cases) {
        GameObject& o = brick(c.name, {0, 0, 0});
        o.get<Sprite>()->material = c.material;
    }
    // The table is written before the picture's name is known, so this row starts with an empty
    // material and gets the name here. It must then behave exactly like the row that left it
    // empty.
    engine.find("named after the picture").get<Sprite>()->material = art;
    // Two materials are shifted, the named one and the picture's own. "rocks" is left alone, so
    // its sprite has to stay at 0 although it shows the same picture.
    engine.materials().shared("clouds").main_texture_offset = {0.25f, 0.5f};
    engine.materials().shared(art).main_texture_offset = {0.25f, 0.5f};
    EXPECT_EQ(material_of(scrolled), "clouds");
    RenderList list;
    build_render_list(engine, list);
    ASSERT_EQ(list.items.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        const DrawSprite& d = list.items[i + 1].sprite;
        EXPECT_FLOAT_EQ(d.offset_x, cases[i].shifted ? 0.25f : 0);
        EXPECT_FLOAT_EQ(d.offset_y, cases[i].shifted ? 0.5f : 0);
    }
}

TEST_F(EngineTest, ScreenPointsCountPixelsAcrossTheViewFromItsBottomLeft) {
    // The view is 7.5 units high and, at 1200 by 800, 11.25 wide, so its corners are at 5.625 and
    // 3.75. In the last row 2.8125 is half way to the right edge: 300 + 150 = 450. The second
    // row's depth of 2 changes nothing.
    const struct {
        Vec2 screen;
        Vec3 world;
        Vec2 expect;
    } cases[] = {
        {{1200, 800}, {0, 0, 0}, {600, 400}},
        {{1200, 800}, {-5.625f, -3.75f, 2}, {0, 0}},
        {{1200, 800}, {5.625f, 3.75f, 0}, {1200, 800}},
        {{600, 400}, {2.8125f, 0, 0}, {450, 200}},
    };
    for (const auto& c : cases) {
        engine.set_screen_size(c.screen);
        const Vec2 got = engine.world_to_screen(c.world);
        EXPECT_NEAR(got.x, c.expect.x, 1e-3);
        EXPECT_NEAR(got.y, c.expect.y, 1e-3);
    }
    // The screen is still 600 by 400 from the last row, so a pointer at the top edge of the view,
    // 3.75 up, reads 400.
    engine.pointer_down({0, 3.75f});
    frames();
    EXPECT_NEAR(engine.pointer_screen().y, 400, 1e-3) << "pointer, y up";
}

TEST_F(EngineTest, AlphaStepsAddUpInFloat) {
    // Fades add 0.001 a step until the sprite is opaque: in float, a thousand steps stay just
    // below 1 and the 1001st reaches it.
    Sprite& s = *brick("b", {}).get<Sprite>();
    s.color.a = 0;
    for (int i = 0; i < 1000; ++i)
        s.color.a += 0.001f;
    // A fade that waits for 1 therefore takes one step more than plain decimal sums suggest.
    EXPECT_LT(s.color.a, 1.0f);
    s.color.a += 0.001f;
    EXPECT_GE(s.color.a, 1.0f);
}

class AnimatorTest : public EngineTest {
  protected:
    // The animator is added to the object bound just before it, so bird has to stay declared ahead
    // of anim: members are set up in the order of declaration.
    AnimatorTest() : bird(brick("Bird", {})), anim(bird.add<SpriteAnimator>()) {
        // Ten sprites a second at sixty engine frames a second gives each sprite six frames, and a
        // clip of three ends after 0.3 seconds. The last value makes "fly" loop and "land" stop.
        anim.clips.push_back({"fly", {"bird_1", "bird_2", "bird_3"}, 10, true});
        anim.clips.push_back({"land", {"bird_3", "bird_1", "bird_2"}, 10, false});
    }
    GameObject& bird;
    SpriteAnimator& anim;
};

TEST_F(AnimatorTest, AClipEndCallsTheOneCallbackThatWasSetLast) {
    std::vector<std::string> ends;
    // Overwritten before anything plays, so "first" must not appear in the list at the end.
    anim.on_completed = [&](SpriteAnimator&, const AnimationClip& c) {
        ends.push_back("first " + c.name);
    };
    anim.on_completed = [&](SpriteAnimator& a, const AnimationClip& c) {
        ends.push_back("second " + c.name);
        // Replaced from inside itself: the next end goes to the new one only.
        a.on_completed = [&](SpriteAnimator&, const AnimationClip& c2) {
            ends.push_back("third " + c2.name);
        };
    };
    // The first sprite shows at once, before any frame has run.
    anim.play("land");
    EXPECT_EQ(bird.get<Sprite>()->sprite_name(), "bird_3");
    // Seven frames are about 0.117 seconds, just past the first change at 0.1.
    frames(7);
    EXPECT_EQ(bird.get<Sprite>()->sprite_name(), "bird_1");
    // Seventeen frames in all, about 0.283 seconds: the last sprite is up but its time is not
    // over, so no end may be reported yet. Two more frames pass 0.3.
    frames(10);
    EXPECT_TRUE(anim.is_playing());
    EXPECT_TRUE(ends.empty());
    frames(2);
    EXPECT_FALSE(anim.is_playing());
    EXPECT_EQ(bird.get<Sprite>()->sprite_name(), "bird_2") << "stays on its last frame";
    anim.play("land");
    // A second is far longer than the clip, so an end that was reported again on later frames
    // would add entries to the list.
    frames(60);
    EXPECT_EQ(ends, (std::vector<std::string>{"second land", "third land"}));
}

TEST_F(AnimatorTest, ALoopingClipNeverEndsAndAMissingClipIsAFault) {
    int ends = 0;
    anim.on_completed = [&](SpriteAnimator&, const AnimationClip&) { ++ends; };
    anim.play("fly");
    std::vector<std::string> shown;
    // 290 frames are about 4.83 seconds, so 48 changes after the first sprite, 49 entries in all.
    // Entries go round by threes: number 3 is bird_1 again and number 5 is bird_3.
    for (int i = 0; i < 290; ++i) {
        frames();
        const std::string now(bird.get<Sprite>()->sprite_name());
        // Keeps one entry for each change instead of one for each frame.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_TRUE(anim.is_playing());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(shown.size(), 49u) << "ten frames a second, round and round";
    EXPECT_EQ(shown[0], "bird_1");
    EXPECT_EQ(shown[3], "bird_1");
    EXPECT_EQ(shown[5], "bird_3");
    EXPECT_THROW(anim.play("Fly"), Fault);
}

// AudioSource and ParticleSystem share how they play; both are tested the same way.
template <class Player> class PlayerTest : public EngineTest {
  protected:
    // The length is set by hand, so the timing does not depend on a sound file or on particle
    // settings. Each player gets an object of its own, and the recorder's lines carry that
    // object's name.
    Player& player(const std::string& name, double length, bool loop) {
        auto& p = make(name).template add<Player>();
        p.length = length;
        p.loop = loop;
        return p;
    }
};
using Players = ::testing::Types<AudioSource, ParticleSystem>;
TYPED_TEST_SUITE(PlayerTest, Players);

TYPED_TEST(PlayerTest, PlayRestartsStopReportsOnlyWhenPlayingAndAOneShotEndsByItself) {
    // In a typed test the fixture is a dependent base class, so its members are reached through
    // this->. The length of 0.51 lies between frame 30 (0.5 seconds) and frame 31 (about 0.517),
    // so the end falls on one certain frame.
    auto& tsk = this->player("tsk", 0.51, false);
    auto& hum = this->player("hum", 0.5, true);
    tsk.play();
    this->frames(12);
    EXPECT_NEAR(tsk.time(), 0.2, 1e-6);
    // Played again without a stop in between: the time goes back to 0 and the recorder gets a
    // second play.
    tsk.play();
    EXPECT_EQ(tsk.time(), 0) << "play restarts";
    EXPECT_EQ(this->rec.count("play tsk"), 2);
    tsk.stop();
    tsk.stop();
    EXPECT_EQ(this->rec.count("stop tsk"), 1);

    tsk.play();
    hum.play();
    this->frames(30);
    EXPECT_TRUE(tsk.is_playing());
    this->frames(1);
    EXPECT_FALSE(tsk.is_playing()) << "after its length";
    tsk.stop();
    EXPECT_EQ(this->rec.count("stop tsk"), 1) << "it had stopped by itself";
    // Ten seconds, or twenty rounds of its half second.
    this->frames(600);
    EXPECT_TRUE(hum.is_playing()) << "loops go on";
}

// Each change shows in the next list on exactly the items it touched (their look, or their
// place in the drawing order), each item keeping its id: a backend that keeps its last frame
// (frame_changes.h) paints again just those parts.
TEST_F(EngineTest, TheNextRenderListShowsWhatChangedOnTheItemsItTouched) {
    using Parts = std::array<GameObject*, 3>;
    // Each round applies one change to three fresh parts and lists the parts that should be
    // painted again. The numbers must be in rising order, since the result is gathered that way.
    // Drawing the first above the others touches only the first: the other two keep their order
    // between themselves.
    const struct {
        const char* change;
        std::function<void(const Parts&, Engine&)> apply;
        std::vector<int> changed; // of the three parts
    } cases[] = {
        {"nothing", [](const Parts&, Engine&) {}, {}},
        {"the first moved",
         [](const Parts& p, Engine&) {
             p[0]->set_local_position({1, 1, 0});
         },
         {0}},
        {"the second turned",
         [](const Parts& p, Engine&) {
             p[1]->set_local_rotation({0, 0, 10});
         },
         {1}},
        {"the third recoloured",
         [](const Parts& p, Engine&) {
             p[2]->get<Sprite>()->color = {1, 0, 0, 1};
         },
         {2}},
        {"the first drawn above the others",
         [](const Parts& p, Engine&) { p[0]->get<Sprite>()->order = 5; },
         {0}},
        // Last: the three share one picture, so one material, and its offset stays.
        {"their picture shifted",
         [](const Parts& p, Engine& e) {
             e.materials().shared(p[1]->get<Sprite>()->material_name()).main_texture_offset = {0.5f,
                                                                                               0};
         },
         {0, 1, 2}},
    };
    // Numbers the names, a1, b1, c1 and then a2, so no two rounds share one.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string tag = std::to_string(++round);
        const Parts parts = {&brick("a" + tag, {-2, 0, 0}, 1), &brick("b" + tag, {0, 0, 0}, 2),
                             &brick("c" + tag, {2, 0, 0}, 3)};
        frames();
        RenderList list;
        build_render_list(engine, list);
        ASSERT_EQ(list.items.size(), 3u);
        // Each part paints a place of its own, wherever it is drawn.
        std::map<std::uint64_t, int> part_of;
        for (const DrawItem& item : list.items)
            for (int i = 0; i < 3; ++i)
                if (parts[i]->position().x == item.sprite.x) part_of[item.id] = i;
        // Parts are told apart by their x of -2, 0 and 2. This has to be settled before the change
        // is applied, since one of the changes moves a part; after that only the ids are used.
        ASSERT_EQ(part_of.size(), 3u);
        // Made-up boxes of 10 by 10, 100 pixels apart, so a repainted box can be traced to one
        // part. A moved part keeps its box, which means a change is noticed through the sprite's
        // data and not through its place.
        const auto place = [](int part) { return PixelBox{part * 100, 400, part * 100 + 10, 410}; };
        // Both outlive the single paints, because each paint is compared with the one before.
        FrameChanges changes;
        RenderList last;
        const auto paint = [&](const RenderList& l) {
            changes.begin(l, 1000, 1000, true);
            for (const DrawItem& item : l.items) {
                const std::uint64_t key = changes.key(item);
                const auto was = changes.last_place(key);
                // An item counts as unchanged only if it was in the last frame and its sprite is
                // equal to the one drawn then. The position found above points into the last list,
                // so that list may be replaced only after the loop.
                changes.add(key, was && last.items[*was].sprite == item.sprite,
                            place(part_of.at(item.id)));
            }
            last = l;
            return changes.finish();
        };
        EXPECT_TRUE(paint(list).whole) << "the first frame";
        build_render_list(engine, list);
        EXPECT_TRUE(paint(list).boxes.empty()) << "nothing happened between the two lists";
        c.apply(parts, engine);
        frames();
        build_render_list(engine, list);
        ASSERT_EQ(list.items.size(), 3u);
        const FrameChanges::Result r = paint(list);
        // A whole repaint would make the boxes meaningless, so the round stops here if one was
        // asked for.
        ASSERT_FALSE(r.whole);
        std::vector<int> changed;
        // The break counts a part once even when several boxes touch it.
        for (int i = 0; i < 3; ++i)
            for (const PixelBox& b : r.boxes)
                if (overlap(b, place(i))) {
                    changed.push_back(i);
                    break;
                }
        EXPECT_EQ(changed, c.changed);
        // Clears the parts and runs a frame, so the next round's list holds its own three and
        // nothing else.
        for (GameObject* p : parts)
            engine.destroy(*p);
        frames();
    }
}

} // namespace
} // namespace lm::testing
