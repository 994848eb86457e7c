// What stage 10 reads from its scene: the option table and the places, as
// tools/art/stage10.py writes them. A scene that gives them badly is bad content, named by the
// field, before anything is made.
#include "engine/content/fields.h"
#include "stages/stage10/scene10.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace lm::testing {
namespace {

using nlohmann::json;

// The controller's fields in the shipped scene.
json shipped_fields() {
    // ASSERT_TRUE cannot be used in a function that returns a value, so a file that does not open
    // is only recorded here, and the parse of the empty stream then throws.
    std::ifstream in(LM_ASSET_DIR "/scenes/stage10.json");
    EXPECT_TRUE(in);
    const json scene = json::parse(in);
    // The controller must stay the first component of its object, since the fields are taken by
    // position. They are returned as a copy, which outlives the parsed scene.
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "Scene10") return o["components"][0]["fields"];
    ADD_FAILURE() << "no Scene10";
    return json::object();
}

// The "fields." prefix makes the errors carry the full names that the table of bad cases lists.
void configure(const json& fields) {
    game::Scene10 controller;
    controller.configure(FieldReader(fields, "scenes/stage10.json", "Scene10", "fields."));
}

TEST(Stage10Layout, TheShippedSceneGivesTheSignItsPlacementRule) {
    game::Scene10 controller;
    const json fields = shipped_fields();
    controller.configure(FieldReader(fields, "scenes/stage10.json", "Scene10"));
    ASSERT_EQ(controller.sign_rules().size(), 1u);
    const game::PlacementRule& r = controller.sign_rules()[0];
    EXPECT_EQ(r.part, "S");
    EXPECT_EQ(r.step, "AllCome");
    const auto& slot = fields["sign"]["slot"];
    EXPECT_FLOAT_EQ(r.slot.x, slot[0].get<float>());
    EXPECT_FLOAT_EQ(r.slot.y, slot[1].get<float>());
    EXPECT_EQ(r.parent_to, "House") << "its slot is a place on the house";
    // The house as the scene has it while the sign is placed.
    std::ifstream in(LM_ASSET_DIR "/scenes/stage10.json");
    const json scene = json::parse(in);
    json house;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "House") house = o;
    ASSERT_FALSE(house.is_null());
    // The slot is local to the house but the zone is in world units, so the slot is scaled and
    // then moved. A house at (-1, 0) with scale 0.5 would put a slot of (0.06, 1) at (-0.97, 0.5).
    // The x scale serves both axes.
    const float hs = house["scale"][0], hx = house["position"][0], hy = house["position"][1];
    const Vec3 outline{hx + hs * r.slot.x, hy + hs * r.slot.y, 0};
    EXPECT_TRUE(r.zone.contains(outline)) << "the sign snaps when laid on its outline";
    EXPECT_FALSE(r.zone.contains(r.supply)) << "nor where it waits";
}

TEST(Stage10Layout, ABadlyGivenTableOrPlaceIsBadContentNamingItsField) {
    // Each case breaks one thing. Option 13, for instance, exists but belongs to phase 3, as each
    // phase has six options and phase 2 ends at 12.
    const struct {
        const char* field; // named in the error
        std::function<void(json&)> spoil;
    } cases[] = {
        {"fields.options", [](json& f) { f["options"].erase(0); }},
        {"fields.options", [](json& f) { f.erase("options"); }},
        {"fields.phase3", [](json& f) { f.erase("phase3"); }},
        {"fields.phase2.advancing", [](json& f) { f["phase2"]["advancing"] = 13; }},
        {"fields.phase4.then", [](json& f) { f["phase4"]["then"] = "noSuchStep"; }},
        {"fields.phase1.targets", [](json& f) { f["phase1"]["targets"] = json::array(); }},
        {"fields.next_in", [](json& f) { f.erase("next_in"); }},
        {"fields.pages.GameObject4 out", [](json& f) { f["pages"].erase("GameObject4 out"); }},
        {"fields.end_buttons.Rate", [](json& f) { f["end_buttons"]["Rate"] = "here"; }},
        {"fields.sign.zone_max",
         [](json& f) {
             f["sign"]["zone_max"] = {-2, 0};
         }},
    };
    // Unspoilt fields must pass first, or a case could fail for a reason other than its own.
    ASSERT_NO_THROW(configure(shipped_fields()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        json fields = shipped_fields();
        c.spoil(fields);
        try {
            configure(fields);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // Searching back from position 0 matches only at the start, so the reported name may
            // go on after the listed one.
            EXPECT_EQ(e.field().rfind(c.field, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace lm::testing
