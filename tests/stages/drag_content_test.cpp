// A scene file that puts a finger-moved component on an object is read only when the finger
// could take the object: it has a collider, and a stage's drag component has a rule for it.
#include "app/game.h"
#include "engine/content/content.h"
#include "engine/content/scene_loader.h"
#include "engine/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lm::testing {
namespace {

// Builds one-object scenes from a table, one after another in a single engine, and checks how
// build_scene answers each. A row with text in its last column must raise a ContentError that
// names the object, points at the component's type and contains that text. The one row with an
// empty last column must build without an error.
TEST(DragContent, APartTheFingerCannotTakeIsANamedError) {
    Content content(LM_ASSET_DIR);
    app::register_game(content.registry());
    Engine engine(content);
    const struct {
        const char* what;
        const char* object;
        const char* says; // "": read as written
    } cases[] = {
        {"a general drag without a collider",
         R"({"name": "Crate", "components": [{"type": "Drag"}]})", "through its collider"},
        {"a wheel turned by the finger without a collider",
         R"({"name": "Wheel", "components": [{"type": "RotateAxix"}]})", "through its collider"},
        {"a stage's drag without a collider",
         R"({"name": "wall", "components": [{"type": "Scene4Drag"}]})", "through its collider"},
        {"a stage's drag on a part none of its rules places",
         R"({"name": "Crate", "collider": {"size": [1, 1]}, "components": [{"type": "Scene4Drag"}]})",
         R"(no rule of Scene4Drag places "Crate")"},
        {"a stage's drag on its own part",
         R"({"name": "wall", "collider": {"size": [1, 1]}, "components": [{"type": "Scene4Drag"}]})",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row is wrapped as the only object of its scene, so an error's path starts with
        // objects[0]; the wall row gives objects[0] "wall".
        const auto scene = nlohmann::json::parse(std::string(R"({"objects": [)") + c.object + "]}");
        SceneSettings settings;
        try {
            build_scene(engine, scene, "scenes/bad.json", settings);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_STREQ(c.says, "") << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.path(), std::string(R"(objects[0] ")") +
                                    nlohmann::json::parse(c.object)["name"].get<std::string>() +
                                    "\"");
            EXPECT_EQ(e.field(), "components[0].type");
            // Must come before the search below: find("") matches at 0 in any message, so an
            // unwanted error would otherwise pass.
            ASSERT_STRNE(c.says, "") << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // The rows share one world, so it is emptied after each, whether or not the build threw.
        engine.world().clear_scene();
    }
}

} // namespace
} // namespace lm::testing
