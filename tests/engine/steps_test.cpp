// Steps called by name, the fault model, delayed calls and timed sequences.
#include "engine/schedule/sequence.h"
#include "tests/support/engine_fixture.h"

namespace lm::testing {
namespace {

// Calls named steps on probe components, which journal what reaches them, then checks the journal,
// the returned count and the log. call_step runs a step at once, call_later puts it off to a later
// frame, and a sequence started with run spreads its work over several frames. Time moves on by
// frames(n), so a due time turns into an exact frame number at 60 frames a second. Adding a probe
// writes to the journal as well, so tests that compare the whole journal clear it after their
// set-up.
TEST_F(EngineTest, AStepReachesEveryComponentThatHasIt) {
    GameObject& scene = make("Scene4");
    Probe& a = probe(scene, "a");
    Probe& b = probe(scene, "b");
    probe(scene, "c").steps["other"] = [] {};
    a.steps["clickDown1"] = [] {};
    b.steps["clickDown1"] = [] {};
    journal.clear();
    EXPECT_EQ(engine.call_step(scene, "clickDown1"), 2);
    EXPECT_EQ(journal, (Journal{"a clickDown1", "b clickDown1"}));
}

TEST_F(EngineTest, AComponentAddedByAStepDoesNotReceiveThatCall) {
    GameObject& scene = make("Scene4");
    Probe& a = probe(scene, "a");
    // The new probe wakes inside this step, yet the call under way does not count it. The second
    // call runs this step again and returns 2, for a and the first late probe; the probe added by
    // that second run is left out in its turn.
    a.steps["grow"] = [&] { probe(scene, "late").steps["grow"] = [] {}; };
    journal.clear();
    EXPECT_EQ(engine.call_step(scene, "grow"), 1);
    EXPECT_EQ(journal, (Journal{"a grow", "late awake"}));
    EXPECT_EQ(engine.call_step(scene, "grow"), 2) << "the next call reaches it";
}

TEST_F(EngineTest, AMissingStepIsLoggedAsAFault) {
    GameObject& scene = make("Scene4");
    // The object has a component with a step, but of another name, so it is the name that is
    // missing here.
    probe(scene).steps["x"] = [] {};
    EXPECT_EQ(engine.call_step(scene, "clickDown9"), 0);
    EXPECT_EQ(engine.log_lines().back(),
              "fault: missing step clickDown9 on \"Scene4\" in (no step)");
    EXPECT_EQ(rec.count("fault step clickDown9 on \"Scene4\" in (no step)"), 1);
}

// Lines with their level; observers that only know on_log still get every text.
class Levels final : public EngineObserver {
  public:
    Journal lines;
    void on_log_entry(std::string_view t, LogLevel l) override {
        lines.push_back(std::string(to_string(l)) + " " + std::string(t));
    }
};

TEST_F(EngineTest, LogLinesCarryTheirLevelAndFaultsAreWarnings) {
    Levels levels;
    engine.add_observer(levels);
    engine.log("yeshh");
    engine.log("careful", LogLevel::Warning);
    engine.log("Enter a valid package name in inspector view!", LogLevel::Error);
    engine.call_step(make("Scene4"), "clickDown9");
    // levels is a local and dies before the fixture's engine, so it has to leave the engine's
    // observers first.
    engine.remove_observer(levels);
    EXPECT_EQ(levels.lines, (Journal{"info yeshh", "warning careful",
                                     "error Enter a valid package name in inspector view!",
                                     "warning fault: missing step clickDown9 on \"Scene4\" in "
                                     "(no step)"}));
    EXPECT_EQ(rec.count("log careful"), 1);
    EXPECT_EQ(rec.count("log Enter a valid package name in inspector view!"), 1);
}

TEST_F(EngineTest, AFaultEndsItsStepThereAndTheNextEventOfTheFrameStillRuns) {
    GameObject& scene = make("Scene4");
    Probe& p = probe(scene, "scene");
    p.steps["roof"] = [&] {
        p.note("before");
        // find throws a Fault for an unknown name, which leaves the step here. It goes no further
        // than this step, so walls, due in the same frame, is still called.
        engine.find("Roof");
        p.note("after");
    };
    p.steps["walls"] = [] {};
    engine.call_later(scene, "roof", 1);
    engine.call_later(scene, "walls", 1);
    // Frames count from 0, so calls due at 1 s run in frame 60, which is the 61st.
    frames(61);
    EXPECT_EQ(count_of(journal, "scene before"), 1);
    EXPECT_EQ(count_of(journal, "scene after"), 0);
    EXPECT_EQ(count_of(journal, "scene walls"), 1);
    EXPECT_TRUE(logged("fault: missing \"Roof\" in roof"));
    EXPECT_EQ(rec.count("fault \"Roof\" in roof"), 1);
}

TEST_F(EngineTest, ADelayedCallFiresOnTheFirstFrameWhoseTimeReachesIt) {
    GameObject& scene = make("Scene4");
    Probe& p = probe(scene, "scene");
    std::vector<std::uint64_t> fired;
    p.steps["ring"] = [&] { fired.push_back(engine.frame_count()); };
    p.steps["later"] = [&] { engine.call_later(scene, "ring", 0.1); };
    engine.call_later(scene, "ring", 4); // at t = 0: frame 240 is the one at 4 s
    // Runs in frame 10 and asks for ring 0.1 s later, which is 6 frames: frame 16, well before the
    // ring asked for first.
    engine.call_later(scene, "later", 10 * kDt);
    frames(300);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{16, 240}));
}

Sequence ticks(Probe* p, Engine* e, double wait_s) {
    // The loop has no exit of its own: it goes on until the engine drops the sequence. The wait
    // hands control back to the engine, so a wait of 0 gives one tick a frame.
    for (;;) {
        p->note("tick " + std::to_string(e->frame_count()));
        co_await wait(wait_s);
    }
}

Sequence steps_apart(Probe* p, Engine* e) {
    p->note("a " + std::to_string(e->frame_count()));
    co_await next_frame();
    p->note("b " + std::to_string(e->frame_count()));
    co_await wait(0);
    p->note("c " + std::to_string(e->frame_count()));
    co_await wait(0.5);
    p->note("d " + std::to_string(e->frame_count()));
}

TEST_F(EngineTest, ASequenceRunsAtOnceToItsFirstWaitAndAZeroWaitIsTheNextFrame) {
    GameObject& scene = make("Scene4");
    Probe& p = probe(scene, "s");
    p.steps["go"] = [&] {
        // Ties the sequence to p. The call returns at the first co_await, so "a 5" comes before
        // "after run" in the journal.
        engine.run(p, steps_apart(&p, &engine));
        p.note("after run");
    };
    frames(5);
    journal.clear();
    engine.call_later(scene, "go", 0); // runs in frame 5
    frames(60);
    // d: waited at frame 7 (t = 7/60) for 0.5 s, so frame 37.
    EXPECT_EQ(journal, (Journal{"s go", "s a 5", "s after run", "s b 6", "s c 7", "s d 37"}));
}

TEST_F(EngineTest, ASequenceEndsWhenItsObjectOrComponentGoesOrItsObjectIsSwitchedOff) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, Probe&)> end;
        // True if the case frees o, which the test may then no longer touch.
        bool destroys;
    };
    const Case cases[] = {
        {"object destroyed", [&](GameObject& o, Probe&) { engine.destroy(o); }, true},
        {"object switched off", [](GameObject& o, Probe&) { o.set_active(false); }, false},
        {"parent switched off", [](GameObject& o, Probe&) { o.parent()->set_active(false); },
         false},
        {"component removed", [](GameObject& o, Probe& p) { o.remove(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = make("parent");
        GameObject& o = make("o", {}, &parent);
        Probe& p = probe(o, "p");
        p.steps["go"] = [&] { engine.run(p, ticks(&p, &engine, 0)); };
        p.steps["end"] = [&] { c.end(o, p); };
        journal.clear();
        const auto f0 = engine.frame_count();
        engine.call_later(o, "go", 0);
        // Half a frame past a frame time keeps rounding out of it: f0 + 1 is too early and f0 + 2
        // is the first frame to reach it.
        engine.call_later(o, "end", 1.5 * kDt); // in frame f0 + 2, after its tick
        frames(3);
        if (!c.destroys) o.set_active(true); // switched on again: the sequence stays ended
        parent.set_active(true);
        frames(3);
        const std::string t = "p tick ";
        EXPECT_EQ(journal,
                  (Journal{"p start", "p go", t + std::to_string(f0), t + std::to_string(f0 + 1),
                           t + std::to_string(f0 + 2), "p end"}))
            << "nothing after the end, even switched on again";
        // Takes o along if it is still there; the extra frame frees them before the next case.
        engine.destroy(parent);
        frames();
    }
}

} // namespace
} // namespace lm::testing
