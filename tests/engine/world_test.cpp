// Scene objects: lookups by exact name, re-parenting, children, destroying objects and
// removing components.
#include "tests/support/engine_fixture.h"

namespace lm::testing {
namespace {

// Builds small object trees and checks what the engine shows of them during a frame and after it.
// Destroying an object or removing a component works in two stages: lookups and calls skip it at
// once, while its memory and its place in the lists last until the end of the frame. The tests
// therefore look once before frames() and once after it. Re-parenting is checked by comparing an
// object's map to world space before and after the change.
TEST_F(EngineTest, LookupIsByExactNameAndTakesTheFirstLiveObject) {
    GameObject& crane = make("Big Crane");
    GameObject& lower = make("big crane");
    GameObject& brick1 = make("Brick");
    GameObject& brick2 = make("Brick");
    EXPECT_EQ(engine.try_find("Big Crane"), &crane);
    EXPECT_EQ(engine.try_find("big crane"), &lower);
    EXPECT_EQ(engine.try_find("Big"), nullptr);
    EXPECT_EQ(engine.try_find("Big Crane "), nullptr);
    EXPECT_EQ(&engine.find("Brick"), &brick1);
    engine.destroy(brick1);
    EXPECT_EQ(&engine.find("Brick"), &brick2) << "at once, not at the end of the frame";
    engine.destroy(brick2);
    EXPECT_EQ(engine.try_find("Brick"), nullptr);
    frames();
    GameObject& brick3 = make("Brick");
    EXPECT_EQ(engine.try_find("Brick"), &brick3);
}

TEST_F(EngineTest, FindOfAMissingNameThrowsAFaultNamingItAndTheRunningStep) {
    std::string missing, step, what;
    // guard runs the function as the step clickDown1, which is where the fault gets its step name.
    // The fault is caught inside the function, before guard could deal with it, so that its parts
    // can be read.
    engine.guard("clickDown1", [&] {
        try {
            engine.find("Roof Tile");
        } catch (const Fault& f) {
            missing = f.missing();
            step = f.step();
            what = f.what();
        }
    });
    EXPECT_EQ(missing, "\"Roof Tile\"");
    EXPECT_EQ(step, "clickDown1");
    EXPECT_EQ(what, "missing \"Roof Tile\" in clickDown1");
}

// The whole map from local to world space, as drawn.
void expect_same_map(const Affine& a, const Affine& b) {
    EXPECT_NEAR(a.a, b.a, 1e-4);
    EXPECT_NEAR(a.b, b.b, 1e-4);
    EXPECT_NEAR(a.c, b.c, 1e-4);
    EXPECT_NEAR(a.d, b.d, 1e-4);
    EXPECT_NEAR(a.tx, b.tx, 1e-4);
    EXPECT_NEAR(a.ty, b.ty, 1e-4);
    EXPECT_NEAR(a.tz, b.tz, 1e-4);
}

TEST_F(EngineTest, ReparentingKeepsWhereTheObjectIsAndHowItLooks) {
    struct Transform {
        Vec3 position;
        float angle;
        Vec3 scale;
    };
    struct Case {
        const char* what;
        Transform grandparent, parent, child; // the child starts at the scene root
    };
    const Transform none{{0, 0, 0}, 0, {1, 1, 1}};
    // No case puts a turned child under a parent whose x and y scales differ in size. That would
    // need a shear, which a position, an angle and a scale cannot express, so the map could not be
    // kept.
    const Case cases[] = {
        {"moved parent", none, {{2, 3, 1}, 0, {1, 1, 1}}, {{1, 1, 0}, 20, {1, 1, 1}}},
        {"rotated parent", none, {{2, 3, 0}, 90, {1, 1, 1}}, {{1, 1, 0}, 20, {1.5f, 0.5f, 1}}},
        {"scaled parent", none, {{-1, 0, 0}, 0, {2, 0.5f, 1}}, {{1, 1, -2}, 0, {1, 3, 1}}},
        {"scaled, rotated parent", none, {{0, 1, 0}, 30, {2, 2, 1}}, {{1, 1, 0}, 45, {1, 1, 1}}},
        {"mirrored parent", none, {{1, 0, 0}, 0, {-1, 1, 1}}, {{2, 1, 0}, 30, {1, 2, 1}}},
        {"mirrored, rotated parent", none, {{1, 0, 0}, 40, {-2, 2, 1}}, {{2, 1, 0}, 10, {1, 1, 1}}},
        {"mirrored child", none, {{3, 0, 0}, 0, {1, 1, 1}}, {{1, 1, 0}, 15, {-1, 1, 1}}},
        {"both mirrored", none, {{3, 0, 0}, 0, {-1, 1, 1}}, {{1, 1, 0}, 15, {-1, 1, 1}}},
        {"turned grandparent",
         {{5, 5, 0}, 90, {2, 2, 1}},
         {{1, 0, 0}, -30, {1, 1, 1}},
         {{0, 0, 0}, 60, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto place = [](GameObject& o, const Transform& t) {
            o.set_local_position(t.position);
            o.set_local_rotation({0, 0, t.angle});
            o.set_local_scale(t.scale);
        };
        GameObject& grandparent = make("grandparent");
        GameObject& parent = make("parent", {}, &grandparent);
        GameObject& child = make("child");
        place(grandparent, c.grandparent);
        place(parent, c.parent);
        place(child, c.child);
        const Affine before = child.local_to_world();
        const float angle = child.rotation_z();

        // The local values are worked out anew here. With the rotated parent, the child at (1, 1)
        // and 20 degrees gets the local position (-2, 1) and -70 degrees.
        child.set_parent(&parent);
        EXPECT_EQ(child.parent(), &parent);
        expect_same_map(child.local_to_world(), before);
        // The cases put the minus on x, but the test looks for it on y of the combined scale: a
        // flip of x is the same as a flip of y plus half a turn. As a mirrored map can be read
        // with either angle, the world angle is compared for the other parents alone.
        const bool mirrored_parent = parent.local_to_world().scale().y < 0;
        if (!mirrored_parent) {
            EXPECT_NEAR(child.rotation_z(), angle, 1e-3);
        }

        child.set_parent(nullptr); // and back to the root: as it was
        expect_same_map(child.local_to_world(), before);
        // Matching maps are not enough here: the mirrored child has to come back as 15 degrees
        // with scale (-1, 1), not as 195 degrees with (1, -1), which draws the same.
        EXPECT_NEAR(child.local_rotation().z, c.child.angle, 1e-3);
        EXPECT_NEAR(child.local_scale().x, c.child.scale.x, 1e-4);
        EXPECT_NEAR(child.local_scale().y, c.child.scale.y, 1e-4);
        // The child is at the root again, so destroying the grandparent would not take it along.
        for (GameObject* o : {&grandparent, &parent, &child})
            engine.destroy(*o);
        frames();
    }
}

TEST_F(EngineTest, ReparentingKeepsAnglesUnwrapped) {
    GameObject& parent = make("parent", {1, 1, 0});
    parent.set_local_rotation({0, 0, 90});
    GameObject& wheel = make("wheel");
    wheel.set_local_rotation({0, 0, 720});
    wheel.set_parent(&parent);
    // 720 - 90, with the full turns kept; wrapped into one turn it would be 270.
    EXPECT_EQ(wheel.local_rotation().z, 630);
    EXPECT_EQ(wheel.rotation_z(), 720);
}

TEST_F(EngineTest, ChildrenKeepTheirOrderAndADestroyedChildLeavesAtTheEndOfTheFrame) {
    GameObject& truck = make("Truck");
    GameObject& a = make("a", {}, &truck);
    GameObject& b = make("b", {}, &truck);
    GameObject& c = make("c", {}, &truck);
    GameObject& other = make("Other");
    auto names = [](const GameObject& o) {
        std::vector<std::string> out;
        for (const GameObject* ch : o.children())
            out.push_back(ch->name());
        return out;
    };
    EXPECT_EQ(truck.child_count(), 3);
    EXPECT_EQ(names(truck), (std::vector<std::string>{"a", "b", "c"}));
    b.set_parent(&other);
    EXPECT_EQ(names(truck), (std::vector<std::string>{"a", "c"}));
    // Coming back puts b at the end, not in its former place between a and c.
    b.set_parent(&truck);
    EXPECT_EQ(names(truck), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(other.child_count(), 0);
    a.set_parent(&c); // a grandchild now
    EXPECT_EQ(names(truck), (std::vector<std::string>{"c", "b"}));
    // a is below c and c is below truck, so truck would become its own ancestor. The call leaves
    // the tree as it was.
    truck.set_parent(&a); // would make a loop: refused
    EXPECT_EQ(truck.parent(), nullptr);

    engine.destroy(c); // takes its child a along
    // c and b are still counted. The destroyed flag and the failed lookup of a show that the whole
    // branch is already dead to the game.
    EXPECT_EQ(truck.child_count(), 2) << "still there during the frame";
    EXPECT_TRUE(a.destroyed());
    EXPECT_EQ(engine.try_find("a"), nullptr);
    frames();
    EXPECT_EQ(names(truck), (std::vector<std::string>{"b"}));
}

// Tells when its memory is freed.
class Tracked final : public Component {
  public:
    explicit Tracked(bool* gone) : gone_(gone) {}
    ~Tracked() override { *gone_ = true; }
    std::string_view type_name() const override { return "Tracked"; }

  private:
    // Not owned. The flag has to outlive the component, because the destructor writes through this
    // pointer.
    bool* gone_;
};

TEST_F(EngineTest, DestroyHidesTheObjectAtOnceAndFreesItAtTheEndOfTheFrame) {
    GameObject& crate = make("Crate");
    bool gone = false;
    crate.add<Tracked>(&gone);
    // Both start as the opposite of what is expected, so the test fails if the step does not run.
    bool still_listed = false, freed_during_frame = true;
    Probe& p = probe(make("Controller"));
    p.steps["smash"] = [&] {
        engine.destroy(crate);
        still_listed = std::find(engine.world().objects().begin(), engine.world().objects().end(),
                                 &crate) != engine.world().objects().end();
        freed_during_frame = gone;
    };
    // Taken now, because crate must not be touched once the frame has freed it.
    const ObjectId id = crate.id();
    engine.call_later(engine.find("Controller"), "smash", 0);
    frames();
    EXPECT_TRUE(still_listed);
    EXPECT_FALSE(freed_during_frame);
    EXPECT_TRUE(gone);
    EXPECT_EQ(engine.world().by_id(id), nullptr);
    EXPECT_EQ(engine.try_find("Crate"), nullptr);
}

TEST_F(EngineTest, ARemovedComponentIsSkippedAtOnceAndGetsNoMoreEvents) {
    GameObject& crate = make("Crate");
    // Gives the pointer at (0, 0) something to hit; the press then reaches the probe that is left.
    crate.add<BoxCollider>().box = {{0, 0}, {1, 1}};
    Probe& first = probe(crate, "first");
    Probe& second = probe(crate, "second");
    for (Probe* p : {&first, &second}) {
        p->steps["ping"] = [] {};
        p->note_updates = true;
    }
    bool gone = false;
    crate.add<Tracked>(&gone);
    // Lets the probes get through their first frame, so that the journal cleared next holds
    // nothing but what follows the removal.
    frames();
    journal.clear();

    EXPECT_EQ(crate.get<Probe>(), &first);
    crate.remove(first);
    crate.remove(*crate.get<Tracked>());
    EXPECT_EQ(crate.get<Probe>(), &second) << "get() skips it at once";
    EXPECT_EQ(crate.get<Tracked>(), nullptr);
    // The collider, two probes and the tracked component. After the frame the collider and the
    // second probe remain.
    EXPECT_EQ(crate.components().size(), 4u) << "still held until the end of the frame";
    EXPECT_FALSE(gone);
    EXPECT_EQ(engine.call_step(crate, "ping"), 1);
    engine.pointer_down({0, 0});
    frames();
    EXPECT_TRUE(gone);
    EXPECT_EQ(crate.components().size(), 2u);
    EXPECT_EQ(journal, (Journal{"second ping", "second down", "second update"}));
}

} // namespace
} // namespace lm::testing
