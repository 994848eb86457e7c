// Awake and start, components added while playing, scene loads and the objects kept across them.
#include "tests/support/engine_fixture.h"

namespace lm::testing {
namespace {

// B has two probes, the second labelled B2 to tell them apart in the journal, and C is a child of
// B. The expected order is that of the file, with a parent before its child.
constexpr const char* kThreeProbes = R"({ "objects": [
    { "name": "A", "components": [{ "type": "Probe" }] },
    { "name": "B", "components": [{ "type": "Probe" }, { "type": "Probe", "fields": { "label": "B2" } }],
      "children": [{ "name": "C", "components": [{ "type": "Probe" }] }] }
]})";

TEST_F(EngineTest, EveryAwakeOfASceneRunsBeforeAnyStartOfIt) {
    scene_file(3, kThreeProbes);
    engine.load_scene(3);
    EXPECT_EQ(engine.pending_scene(), 3);
    EXPECT_EQ(engine.try_find("A"), nullptr) << "the load happens at the next frame";
    frames();
    EXPECT_EQ(engine.scene_index(), 3);
    EXPECT_EQ(journal, (Journal{"A awake", "B awake", "B2 awake", "C awake", "A start", "B start",
                                "B2 start", "C start"}));
}

// The step runs after the update of the first frame. The new probe awakes inside the call that
// adds it, hence before "added", and in the next frame it starts before any update.
TEST_F(EngineTest, AComponentAddedWhilePlayingAwakesAtOnceAndStartsInTheNextFrame) {
    GameObject& scene = make("Scene");
    Probe& p = probe(scene, "scene");
    p.note_updates = true;
    p.steps["add"] = [&] {
        probe(scene, "late").note_updates = true;
        p.note("added");
    };
    frames();
    journal.clear();
    engine.call_later(scene, "add", 0);
    frames(2);
    EXPECT_EQ(journal, (Journal{"scene update", "scene add", "late awake", "scene added",
                                "late start", "scene update", "late update"}));
}

// Two loads in a row show that keeping lasts beyond the first. Tune stays because its parent is
// kept, while Loose goes although its former child is kept.
TEST_F(EngineTest, ALoadKeepsTheKeptObjectsAndNothingElse) {
    scene_file(3, kThreeProbes);
    scene_file(5, R"({ "objects": [{ "name": "D" }] })");
    GameObject& music = make("Music");
    GameObject& tune = make("Tune", {}, &music);
    GameObject& loose = make("Loose");
    GameObject& glue = make("Glue", {}, &loose);
    engine.keep_across_loads(music);
    engine.keep_across_loads(glue); // a kept child leaves its parent and is kept on its own
    engine.load_scene(3);
    frames();
    engine.load_scene(5);
    frames();
    EXPECT_EQ(engine.scene_index(), 5);
    for (const char* gone : {"A", "B", "C", "Loose"})
        EXPECT_EQ(engine.try_find(gone), nullptr) << gone;
    EXPECT_EQ(engine.try_find("Music"), &music);
    EXPECT_EQ(engine.try_find("Tune"), &tune);
    EXPECT_EQ(tune.parent(), &music);
    EXPECT_EQ(engine.try_find("Glue"), &glue);
    EXPECT_EQ(glue.parent(), nullptr);
    EXPECT_NE(engine.try_find("D"), nullptr);
    // Music, Tune, Glue and D: the count catches a leftover that the names above do not ask for.
    EXPECT_EQ(engine.world().objects().size(), 4u);
}

TEST_F(EngineTest, ABuildIndexWithNoSceneIsReportedAndChangesNothing) {
    scene_file(3, kThreeProbes);
    engine.load_scene(3);
    frames();
    std::vector<std::string> calls;
    // The flag separates an index without a scene from a scene that could not be read. The current
    // scene stays loaded in this case, so a failed load leaves the game playable.
    engine.on_scene_unavailable = [&](int index, bool missing, const std::string& error) {
        calls.push_back(std::to_string(index) + (missing ? " missing: " : " bad: ") + error);
    };
    engine.load_scene(7);
    frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"7 missing: no scene has build index 7"}));
    EXPECT_EQ(engine.scene_index(), 3);
    EXPECT_NE(engine.try_find("A"), nullptr);
}

} // namespace
} // namespace lm::testing
