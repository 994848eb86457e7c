// The finger: which object a press reaches, drags while held, releases, and both buttons.
#include "engine/input/buttons.h"
#include "tests/support/engine_fixture.h"

namespace lm::testing {
namespace {

// The third number given to brick is the drawing order. Besides the three live bricks there are
// three decoys with a higher order, each lacking one thing a press needs: a collider, an active
// object or an enabled collider.
TEST_F(EngineTest, APressGoesToTheTopmostObjectWithAColliderUnderThePoint) {
    probe(brick("low", {0, 0, 0}, 1));
    probe(brick("high", {0.3f, 0, 0}, 5));
    probe(brick("middle", {-0.3f, 0, 0}, 3));
    GameObject& picture = make("picture"); // drawn on top, but nothing to touch
    const SpriteCollection& blocks = content.collection("blocks");
    picture.add<Sprite>(&blocks, blocks.find("shadow")).order = 9;
    probe(picture);
    GameObject& off = brick("switched off", {0, 0, 0}, 8);
    probe(off);
    off.set_active(false);
    GameObject& disabled = brick("disabled collider", {0, 0, 0}, 7);
    probe(disabled);
    disabled.get<BoxCollider>()->enabled = false;
    // One frame lets the probes awake and start, and the clear drops those notes so that the
    // journal holds pointer calls alone.
    frames();
    journal.clear();

    struct Case {
        Vec2 at;
        const char* gets;
    };
    // A brick is 1 wide and 0.5 tall, so high covers x from -0.2 to 0.8, middle from -0.8 to 0.2
    // and low from -0.5 to 0.5. At y = 0.3 the point is above the shared top edge at 0.25.
    const Case cases[] = {
        {{0, 0}, "high down"},       // all three overlap here
        {{-0.4f, 0}, "middle down"}, // low and middle
        {{-0.75f, 0.2f}, "middle down"},
        {{0.7f, 0}, "high down"},
        {{0, 0.3f}, ""}, // above them all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gets);
        engine.pointer_down(c.at);
        frames();
        EXPECT_EQ(journal, c.gets[0] ? Journal{c.gets} : Journal{});
        // The release ends the hold before the next case presses, and the clear removes its note.
        engine.pointer_up();
        frames();
        journal.clear();
    }
}

// The press ties the finger to one object until the release: the part goes on getting drags far
// outside its box, and the slot gets nothing though the finger is lifted over it.
TEST_F(EngineTest, DragsComeEveryFrameWhileHeldAndTheReleaseGoesToThePressedObject) {
    probe(brick("part", {0, 0, 0}));
    probe(brick("slot", {3, 0, 0}));
    frames();
    journal.clear();
    engine.pointer_down({0, 0});
    frames();
    EXPECT_EQ(journal, Journal{"part down"}) << "no drag in the frame of the press";
    // Five drags follow in all: three from these frames, one from the move to 10, 10 and one from
    // the frame of the release.
    frames(3); // the finger does not move
    engine.pointer_move({10, 10});
    frames(); // far off the part
    engine.pointer_move({3, 0});
    engine.pointer_up(); // over the slot
    frames();
    // Two more frames show that the drags stop after the release.
    frames(2);
    // The move in the frame of the release is a drag of its own, just before the release.
    EXPECT_EQ(journal, (Journal{"part down", "part drag", "part drag", "part drag", "part drag",
                                "part drag", "part up"}));
    EXPECT_EQ(engine.held_object(), nullptr);
}

// Notes where the pointer is at each drag and at the release.
class PointerNotes final : public Component {
  public:
    static constexpr std::string_view kType = "PointerNotes";
    std::string_view type_name() const override { return kType; }
    explicit PointerNotes(std::vector<std::string>* out) : out_(out) {}
    void on_pointer_drag() override { note("drag"); }
    void on_pointer_up() override { note("up"); }

  private:
    // The position is read from the engine during the call, so the note shows what a component
    // would see at that moment. The cast drops fractions, which is why the cases use whole
    // numbers.
    void note(const char* what) {
        const Vec2 p = engine().pointer();
        out_->push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                        std::to_string(static_cast<int>(p.y)));
    }
    std::vector<std::string>* out_;
};

TEST_F(EngineTest, AMoveInTheFrameOfTheReleaseIsDraggedToBeforeTheRelease) {
    std::vector<std::string> notes;
    brick("part", {0, 0, 0}).add<PointerNotes>(&notes);
    frames();
    struct Case {
        const char* what;
        std::vector<Vec2> moves; // in the frame of the release, after a frame held at 0,0
        bool pressed_in_that_frame;
        std::vector<std::string> notes;
    };
    // Moves within one frame collapse into one drag to the last point, and a release without a
    // move adds no drag. In the last case the press, the move and the release share a frame, so
    // there is no drag at 0, 0.
    const Case cases[] = {
        {"held still, then lifted", {}, false, {"drag 0,0", "up 0,0"}},
        {"moved and lifted", {{3, 0}}, false, {"drag 0,0", "drag 3,0", "up 3,0"}},
        {"moved twice and lifted: one drag, to the last point",
         {{2, 0}, {4, 1}},
         false,
         {"drag 0,0", "drag 4,1", "up 4,1"}},
        {"pressed, moved and lifted at once", {{5, 2}}, true, {"drag 5,2", "up 5,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        engine.pointer_down({0, 0});
        if (!c.pressed_in_that_frame) frames(2); // the press, then one drag held still
        for (Vec2 m : c.moves)
            engine.pointer_move(m);
        engine.pointer_up();
        frames(2);
        EXPECT_EQ(notes, c.notes);
    }
}

// The journal without the drags, which come every frame while a finger is held.
Journal without_drags(const Journal& j) {
    Journal out;
    for (const std::string& e : j)
        if (e.size() < 5 || e.compare(e.size() - 5, 5, " drag") != 0) out.push_back(e);
    return out;
}

TEST_F(EngineTest, APressWhereTheCameraSeesNothingPressesNothing) {
    // The view is 11.25 x 7.5 about the origin; each brick lies half in it and half beyond an
    // edge, as the parts and buttons that wait off screen do, behind the bars of a wide screen.
    struct Case {
        const char* brick;
        Vec3 at;
        Vec2 off, in; // a point of the brick beyond the edge, and one in the view
    };
    const Case cases[] = {
        {"right", {5.5f, 0, 0}, {5.8f, 0}, {5.3f, 0}},
        {"left", {-5.5f, 0, 0}, {-5.8f, 0.1f}, {-5.3f, 0.1f}},
        {"top", {0, 3.7f, 0}, {0.2f, 3.9f}, {0.2f, 3.6f}},
        {"bottom", {0, -3.7f, 0}, {-0.2f, -3.9f}, {-0.2f, -3.6f}},
    };
    for (const Case& c : cases)
        probe(brick(c.brick, c.at));
    frames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brick);
        journal.clear();
        engine.pointer_down(c.off, 1);
        frames(2);
        EXPECT_EQ(journal, Journal{});
        EXPECT_FALSE(engine.pointer_held());
        // That finger is not the game's: another one presses while it is still down, and its
        // later lift ends nothing.
        engine.pointer_down(c.in, 2);
        frames();
        engine.pointer_up(1);
        frames();
        EXPECT_EQ(without_drags(journal), Journal{std::string(c.brick) + " down"});
        engine.pointer_up(2);
        frames();
        EXPECT_EQ(without_drags(journal),
                  (Journal{std::string(c.brick) + " down", std::string(c.brick) + " up"}));
    }
}

TEST_F(EngineTest, AFingerThatSlidesOffTheViewKeepsDraggingAndItsReleaseCounts) {
    GameObject& part = brick("part", {5, 0, 0});
    part.add<Dragger>();
    frames();
    engine.pointer_down({5, 0});
    frames();
    engine.pointer_move({7.5f, -4.5f}); // over the bar, beyond the corner of the view
    frames(2);
    EXPECT_EQ(part.position().x, 7.5f);
    EXPECT_EQ(part.position().y, -4.5f);
    engine.pointer_up();
    frames();
    EXPECT_EQ(rec.count("log dropped part after 2 drags"), 1);
}

TEST_F(EngineTest, TheGameFollowsOneFingerAtATime) {
    probe(brick("a", {0, 0, 0}));
    probe(brick("b", {3, 0, 0}));
    frames();
    enum class K { Down, Move, Up };
    struct Step {
        K kind;
        Engine::PointerId id;
        Vec2 at;
        Journal then; // what the frame of this event adds to the journal, drags aside
    };
    const Vec2 a{0, 0}, b{3, 0};
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a second finger's press, moves and lift do nothing",
         {{K::Down, 1, a, {"a down"}},
          {K::Down, 2, b, {}},
          {K::Move, 2, {2.5f, 0.1f}, {}},
          {K::Up, 2, b, {}},
          {K::Up, 1, a, {"a up"}}}},
        {"a finger that touched while another was down stays ignored after that one lifts",
         {{K::Down, 1, a, {"a down"}},
          {K::Down, 2, b, {}},
          {K::Up, 1, a, {"a up"}},
          {K::Move, 2, b, {}},
          {K::Up, 2, b, {}},
          {K::Down, 2, b, {"b down"}},
          {K::Up, 2, b, {"b up"}}}},
        {"a second press of the held finger keeps the first hold",
         {{K::Down, 1, a, {"a down"}}, {K::Down, 1, b, {}}, {K::Up, 1, a, {"a up"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(++n);
            journal.clear();
            if (s.kind == K::Down) engine.pointer_down(s.at, s.id);
            if (s.kind == K::Move) engine.pointer_move(s.at, s.id);
            if (s.kind == K::Up) engine.pointer_up(s.id);
            frames();
            EXPECT_EQ(without_drags(journal), s.then);
            if (s.id == 2 && s.kind == K::Move) {
                EXPECT_EQ(engine.pointer().x, a.x) << "the finger stays where the first one is";
                EXPECT_EQ(engine.pointer().y, a.y);
            }
        }
    }
}

TEST_F(EngineTest, WhatIsDrawnOverTheSceneHearsTheSameOneFinger) {
    probe(brick("part", {0, 0, 0}));
    frames();
    journal.clear();
    std::vector<std::string> heard;
    engine.pointer_claim = [&](Engine::PointerPhase phase, Vec2) {
        heard.push_back(phase == Engine::PointerPhase::Down ? "down"
                        : phase == Engine::PointerPhase::Up ? "up"
                                                            : "move");
        return phase == Engine::PointerPhase::Down; // it takes the press only
    };
    engine.pointer_move({1, 1}, 1); // no finger down: nothing to claim
    engine.pointer_down({9, 0}, 1); // off the view
    engine.pointer_down({0, 0}, 2); // the finger
    engine.pointer_down({0, 0.1f}, 3);
    engine.pointer_move({0.2f, 0}, 2);
    engine.pointer_up(3);
    engine.pointer_up(2);
    frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "move", "up"}));
    EXPECT_EQ(journal, Journal{}) << "the press was taken, so the scene has nothing to release";
}

TEST_F(EngineTest, LosingInputLiftsTheFingerWhereItWas) {
    GameObject& part = brick("part", {0, 0, 0});
    part.add<Dragger>();
    frames();
    engine.pointer_down({0, 0}, 4);
    frames();
    engine.pointer_move({1, 0.5f}, 4);
    engine.input_lost();
    frames();
    EXPECT_EQ(rec.count("log dropped part after 1 drags"), 1) << "dragged there first";
    EXPECT_EQ(part.position().x, 1);
    EXPECT_FALSE(engine.pointer_held());
    engine.pointer_move({2, 0}, 4); // the real lift, when the window has the pointer again
    engine.pointer_up(4);
    frames();
    EXPECT_EQ(rec.count("log dropped part"), 0);
    EXPECT_EQ(rec.count("log dropped part after 1 drags"), 1) << "no second release";
    EXPECT_EQ(part.position().x, 1);
    engine.pointer_down({1, 0.5f}, 5); // any finger may touch again
    frames();
    EXPECT_EQ(rec.count("log picked part"), 2);
}

TEST_F(EngineTest, AComponentThatJoinsAHeldObjectWaitsForATouchOfItsOwn) {
    GameObject& part = brick("part", {0, 0, 0});
    probe(part, "old");
    frames();
    journal.clear();
    engine.pointer_down({0, 0});
    frames();
    probe(part, "late"); // the part becomes draggable under the finger already down
    frames(2);
    engine.pointer_move({1, 0});
    frames();
    engine.pointer_up();
    frames();
    EXPECT_EQ(count_of(journal, "late drag"), 0);
    EXPECT_EQ(without_drags(journal), (Journal{"old down", "late awake", "late start", "old up"}));
    journal.clear();
    engine.pointer_down({0.2f, 0});
    frames(2);
    engine.pointer_up();
    frames();
    EXPECT_EQ(journal,
              (Journal{"old down", "late down", "old drag", "late drag", "old up", "late up"}));
}

// The target of the buttons is an object named Scene4 whose probe writes each step it is sent to
// the journal. The steps do nothing, but they must be registered before a button calls them.
class ButtonTest : public EngineTest {
  protected:
    ButtonTest() : scene(make("Scene4")), ctl(probe(scene, "scene")) {
        ctl.steps["down"] = [] {};
        ctl.steps["up"] = [] {};
        ctl.steps["click"] = [] {};
        frames();
        journal.clear();
    }
    void press(Vec2 at) {
        engine.pointer_down(at);
        frames();
    }
    // The move and the release fall in the same frame, so the button sees the release at the new
    // point.
    void release_at(Vec2 at) {
        engine.pointer_move(at);
        engine.pointer_up();
        frames();
    }
    GameObject& scene;
    Probe& ctl;
};

TEST_F(ButtonTest, ADisabledTouchButtonIgnoresItsPressAndItsRelease) {
    struct Case {
        bool enabled_at_press, enabled_at_release;
        Journal steps;
    };
    // The two moments are judged separately: a press taken while enabled still sends no release
    // step if the button is disabled by then, and enabling it after a refused press does not bring
    // that press back.
    const Case cases[] = {
        {true, true, {"scene down", "scene up"}},
        {false, false, {}},
        {false, true, {}}, // never pressed, so no release either
        {true, false, {"scene down"}},
    };
    // One button serves all the cases, so a press left over from one case would show up in the
    // next.
    TouchButton& button = brick("button", {0, 0, 0}).add<TouchButton>();
    button.target = "Scene4";
    button.press_step = "down";
    button.release_step = "up";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled_at_press << c.enabled_at_release);
        journal.clear();
        button.enabled = c.enabled_at_press;
        press({0, 0});
        button.enabled = c.enabled_at_release;
        release_at({0, 0});
        EXPECT_EQ(journal, c.steps);
    }
}

TEST_F(ButtonTest, AUiButtonClicksOnlyWhenReleasedOverItAfterAPressOnIt) {
    UiButton& button = brick("button", {0, 0, 0}).add<UiButton>();
    button.target = "Scene4";
    button.click_step = "click";
    // A brick of its own to press or release on, so that a press which starts elsewhere really
    // holds another object.
    brick("beside", {3, 0, 0});
    struct Case {
        const char* what;
        Vec2 press, release;
        bool interactable;
        long clicks;
    };
    // The first release is at another point than the press but still inside the box, which reaches
    // 0.5 sideways and 0.25 up, so a small slip of the finger keeps the click.
    const Case cases[] = {
        {"press and release on it", {0, 0}, {0.2f, 0.1f}, true, 1},
        {"released off it", {0, 0}, {1, 1}, true, 0},
        {"released over another object", {0, 0}, {3, 0}, true, 0},
        {"pressed elsewhere, released on it", {3, 0}, {0, 0}, true, 0},
        {"not interactable", {0, 0}, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        button.interactable = c.interactable;
        press(c.press);
        EXPECT_TRUE(journal.empty()) << "nothing on the press";
        release_at(c.release);
        // Only clicks are counted here; the check after the press has already shown that the press
        // alone sends nothing.
        EXPECT_EQ(count_of(journal, "scene click"), c.clicks);
    }
}

TEST_F(ButtonTest, LosingInputLetsGoOfAButtonHeldByAKeyOrByTheFinger) {
    TouchButton& button = brick("button", {0, 0, 0}).add<TouchButton>();
    button.target = "Scene4";
    button.press_step = "down";
    button.release_step = "up";
    button.key = "left";
    engine.key_down("left");
    frames();
    engine.input_lost();
    frames();
    engine.key_up("left"); // its own release, when the window has the keyboard again
    frames();
    EXPECT_EQ(journal, (Journal{"scene down", "scene up"}));
    journal.clear();
    press({0, 0});
    engine.input_lost();
    frames();
    release_at({0, 0});
    EXPECT_EQ(journal, (Journal{"scene down", "scene up"}));
}

} // namespace
} // namespace lm::testing
