// Scene files: errors that name the file, object and field; a bad file changes nothing; the
// example scene loads as written.
#include "engine/audio/audio_source.h"
#include "engine/content/scene_loader.h"
#include "engine/input/buttons.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/animator.h"
#include "tests/support/engine_fixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace lm::testing {
namespace {

// One table drives the whole test: each row is spliced in as the second object of a small scene,
// built, and the error it raises is compared part by part. To cover a new rule, add a row; the
// loop below needs no change.
TEST_F(EngineTest, SceneErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* what;
        const char* object; // the second object of the scene
        // The expected path ends in the object's name in quotes when it has one. An object without
        // a name is known by its index alone, as in the "no name" row.
        const char* path;
        const char* field;
        // Only a piece of the message, looked for anywhere in it, so the wording around it may
        // change freely.
        const char* says;
    };
    // The path leads to the object and the field is dotted from there, so a fault in the second
    // component's type is objects[1] "Crate" with components[1].type. Limits are also checked
    // across the tree: in the row with scales 50 and 3, each is within 100 by itself, but the
    // child would be drawn 50 * 3 = 150 times its size, so the child is named.
    const Case cases[] = {
        {"unknown field", R"({"name": "Crate", "positon": [1, 2]})", R"(objects[1] "Crate")",
         "positon", "unknown field"},
        {"no name", R"({"position": [1, 2]})", "objects[1]", "name", "needs a name"},
        {"bad type", R"({"name": "Crate", "position": "left"})", R"(objects[1] "Crate")",
         "position", "expected [x, y] or [x, y, z]"},
        {"bad type in a child",
         R"({"name": "Wall", "children": [{"name": "Brick", "active": "yes"}]})",
         R"(objects[1] "Wall"/children[0] "Brick")", "active", "expected true or false"},
        {"unknown field in a child",
         R"({"name": "Wall", "children": [{"name": "Brick", "scal": 1}]})",
         R"(objects[1] "Wall"/children[0] "Brick")", "scal", "unknown field"},
        {"unknown collection",
         R"({"name": "Crate", "sprite": {"collection": "blockz", "name": "brick"}})",
         R"(objects[1] "Crate")", "sprite.collection", "cannot load \"blockz\""},
        {"unknown sprite",
         R"({"name": "Crate", "sprite": {"collection": "blocks", "name": "Brick"}})",
         R"(objects[1] "Crate")", "sprite.name", "collection \"blocks\" has no sprite \"Brick\""},
        {"unknown component type",
         R"({"name": "Crate", "components": [{"type": "Probe"}, {"type": "Prob"}]})",
         R"(objects[1] "Crate")", "components[1].type", "unknown component type \"Prob\""},
        {"bad component field",
         R"({"name": "Crate", "components": [{"type": "Probe", "fields": {"label": 5}}]})",
         R"(objects[1] "Crate")", "components[0].fields.label", "expected a string"},
        {"short colour",
         R"({"name": "Crate", "sprite": {"collection": "blocks", "name": "brick", "color": "#FF80"}})",
         R"(objects[1] "Crate")", "sprite.color", "expected a colour"},
        {"colour not hex",
         R"({"name": "Crate", "renderer": {"art": "art/brick.svg", "color": "#GG8000"}})",
         R"(objects[1] "Crate")", "renderer.color", "expected a colour"},
        {"colour of three",
         R"({"name": "Crate", "sprite": {"collection": "blocks", "name": "brick", "color": [1, 1, 1]}})",
         R"(objects[1] "Crate")", "sprite.color", "expected a colour"},
        {"bad animator frame",
         R"({"name": "Bird", "sprite": {"collection": "blocks", "name": "bird_1"},
             "animator": {"clips": [{"name": "fly", "frames": ["bird_1", "bird_4"]}]}})",
         R"(objects[1] "Bird")", "animator.clips[0].frames", "no sprite \"bird_4\""},
        {"animator without sprite", R"({"name": "Bird", "animator": {"clips": []}})",
         R"(objects[1] "Bird")", "animator.clips", "needs the object's sprite"},
        {"unknown cue", R"({"name": "Bell", "sound": {"cue": "dong"}})", R"(objects[1] "Bell")",
         "sound.cue", "no cue named \"dong\""},
        // Extreme values that would reach the window as absurd sizes or float conversions.
        {"huge scale", R"({"name": "Crate", "scale": [1e7, 1]})", R"(objects[1] "Crate")", "scale",
         "must be from -100 to 100"},
        {"scales multiplying down the tree",
         R"({"name": "A", "scale": [50, 1], "children": [{"name": "B", "scale": [3, 3]}]})",
         R"(objects[1] "A"/children[0] "B")", "scale", "drawn more than 100 times"},
        {"far position", R"({"name": "Crate", "position": [0, 1e30]})", R"(objects[1] "Crate")",
         "position", "must be from -1e+06 to 1e+06"},
        {"whole number beyond an int", R"({"name": "C", "sprite": {"collection": "blocks",
             "name": "brick", "order": 100000000000}})",
         R"(objects[1] "C")", "sprite.order", "must be from"},
        {"huge tiled sprite", R"({"name": "T", "tiled": {"collection": "blocks", "name": "shadow",
             "dimensions": [1e9, 20]}})",
         R"(objects[1] "T")", "tiled.dimensions", "must be from 0 to 10000"},
        {"a renderer's picture that is not there",
         R"({"name": "W", "renderer": {"art": "art/nope.svg"}})", R"(objects[1] "W")",
         "renderer.art", "no such file \"art/nope.svg\""},
        // What a finger needs: a button that names its target and a step, and a collider on
        // everything it presses or moves.
        {"touch button without its target",
         R"({"name": "Go", "collider": {"size": [1, 1]}, "touch": {"press": "go"}})",
         R"(objects[1] "Go")", "touch.target", "names the object it calls"},
        {"touch button that calls no step",
         R"({"name": "Go", "collider": {"size": [1, 1]}, "touch": {"target": "Fine"}})",
         R"(objects[1] "Go")", "touch.press", "calls a step when it is pressed or released"},
        {"touch button without a collider",
         R"({"name": "Go", "touch": {"target": "Fine", "press": "go"}})", R"(objects[1] "Go")",
         "collider", "pressed through its collider"},
        {"button without its target",
         R"({"name": "Go", "collider": {"size": [1, 1]}, "button": {"click": "go"}})",
         R"(objects[1] "Go")", "button.target", "names the object it calls"},
        {"button without a collider", R"({"name": "Go", "button": {"target": "Fine"}})",
         R"(objects[1] "Go")", "collider", "pressed through its collider"},
        {"collider box without its size", R"({"name": "Crate", "collider": {"center": [0, 1]}})",
         R"(objects[1] "Crate")", "collider.size", "needs its size"},
        {"finger-moved part without a collider",
         R"({"name": "Crate", "components": [{"type": "Dragger"}]})", R"(objects[1] "Crate")",
         "components[0].type", "taken through its object's collider"},
        {"colour above one",
         R"({"name": "C", "sprite": {"collection": "blocks", "name": "brick", "color": [2, 1, 1, 1]}})",
         R"(objects[1] "C")", "sprite.color", "must be from 0 to 1"},
    };
    // Every row runs against the same engine, so a row that left an object behind would make the
    // rows after it fail as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good object "Fine" comes first on purpose: a builder that made objects as it went
        // would have made it before meeting the fault in objects[1]. The row's text must itself be
        // valid JSON, because this parse stands outside the try and its own error would end the
        // test.
        const auto scene = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Fine"}, )") +
                                                 c.object + "]}");
        SceneSettings settings;
        try {
            // The scene is already parsed here, so the file name is passed along to be quoted in
            // errors, and the check on e.file() expects it back unchanged.
            build_scene(engine, scene, "scenes/bad.json", settings);
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the function, so
            // the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "scenes/bad.json");
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.field(), c.field);
            // find returns npos when the piece is absent; the full message is printed then, to
            // show what was said instead.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_TRUE(engine.world().objects().empty()) << "nothing made, not even \"Fine\"";
    }
}

// A scene's ground bands, top to bottom, as the bars carry them on; a bad one is named.
TEST_F(EngineTest, GroundBandsAreReadTopToBottomAndABadOneIsNamed) {
    // The ground text goes in raw as the value of "ground", so a row can also give something that
    // is not a list at all.
    const auto read = [&](const char* ground, SceneSettings& settings) {
        const auto scene =
            nlohmann::json::parse(std::string(R"({"objects": [], "ground": )") + ground + "}");
        build_scene(engine, scene, "scenes/ground.json", settings);
    };
    SceneSettings settings;
    read(R"([{"top": -2.7, "color": "#7CC95B"}, {"top": -3.1, "color": [0.8, 0.6, 0.4, 1]}])",
         settings);
    // An ASSERT, since the lines below index both bands and would read past the end of a shorter
    // list.
    ASSERT_EQ(settings.ground.size(), 2u);
    EXPECT_FLOAT_EQ(settings.ground[0].top, -2.7f);
    // Green is the second pair of hex digits: C9 is 201, and 201 / 255 is about 0.788. The first
    // band gives its colour as hex and the second as a list, so both forms are read.
    EXPECT_NEAR(settings.ground[0].colour.g, 0xC9 / 255.0, 1e-3);
    EXPECT_FLOAT_EQ(settings.ground[1].colour.r, 0.8f);
    // A fault in the list as a whole has an empty path and the field "ground"; a fault in one band
    // has that band as its path. In the third row -2 lies above -3, so the order is broken by the
    // second band and ground[1] is blamed, not ground[0].
    const struct {
        const char* ground;
        const char* path;
        const char* field;
        const char* says;
    } bad[] = {
        {R"({"top": 1})", "", "ground", "expected a list of bands"},
        {R"([{"color": "#7CC95B"}])", "ground[0]", "top", "names the world y"},
        {R"([{"top": -3}, {"top": -2}])", "ground[1]", "top", "below the one before it"},
        {R"([{"top": -3, "color": "green"}])", "ground[0]", "color", "expected a colour"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.ground);
        try {
            read(c.ground, settings);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// A good scene is loaded first, then two bad files in turn: one that parses but asks for a sprite
// that does not exist, and one whose text breaks off. After each, the objects, the scene index and
// the camera must be those of the good scene, and the handler must have been told why.
TEST_F(EngineTest, ABadSceneFileLeavesTheWorldAsItWas) {
    content.set_scene_file(0, LM_TEST_DATA_DIR "/example_scene.json");
    engine.load_scene(0);
    frames();
    // A copy of the pointers, so the later comparison shows that the very same objects are still
    // there in the same order, not equal ones built again.
    const std::vector<GameObject*> before = engine.world().objects();
    // The camera and "New" are sound and come before the fault, so applying the file piece by
    // piece would show up as a half height of 9 or as an object called "New".
    const std::string bad = scene_file(9, R"({ "camera": { "half_height": 9 }, "objects": [
        { "name": "New" },
        { "name": "Newer", "sprite": { "collection": "blocks", "name": "nope" } } ] })");
    // The text stops after the comma, where a second object would begin, which is why the error
    // below points at objects[1].
    const std::string broken = scene_file(10, R"({ "objects": [ { "name": "New" }, )");
    std::vector<std::string> errors;
    // The files exist but cannot be used, so the handler must hear that they are not missing. It
    // is told once for each failed load, hence the two errors counted after the loop.
    engine.on_scene_unavailable = [&](int, bool missing, const std::string& error) {
        EXPECT_FALSE(missing);
        errors.push_back(error);
    };
    for (int index : {9, 10}) {
        SCOPED_TRACE(index);
        engine.pointer_down({1, 0}); // queued before the load: still delivered
        engine.load_scene(index);
        frames();
        // The finger has to lift before the next round, or that round's press would be a second
        // press of a finger already held and would pick nothing.
        engine.pointer_up();
        frames();
        EXPECT_EQ(engine.world().objects(), before);
        EXPECT_EQ(engine.try_find("New"), nullptr);
        EXPECT_EQ(engine.scene_index(), 0);
        EXPECT_EQ(engine.camera().half_height, 3.75f);
        // The count adds up over both rounds: index 9 expects 9 - 8 = 1 pick and index 10 expects
        // 2. The press at 1,0 lands on the Crate, which stands there and carries a Dragger.
        EXPECT_EQ(rec.count("log picked Crate"), index - 8) << "the queued press was not dropped";
    }
    ASSERT_EQ(errors.size(), 2u);
    // The whole message is fixed here: file, path to the object, field, then the reason, with a
    // colon and a space between them.
    EXPECT_EQ(errors[0], bad + ": objects[1] \"Newer\": sprite.name: collection \"blocks\" has "
                               "no sprite \"nope\"");
    // The path to where the text breaks off comes with the parser's message.
    EXPECT_EQ(errors[1].rfind(broken + ": objects[1]: not valid JSON", 0), 0u) << errors[1];
}

// A sprite whose picture is missing would be drawn as a placeholder block in every scene using
// its collection: the collection is bad content instead, naming the sprite.
TEST(SpriteCollections, APictureThatIsNotThereIsBadContent) {
    namespace fs = std::filesystem;
    // A content directory of its own, since the fault needs a collection file on disk that names a
    // picture which is not.
    const fs::path dir = fs::path(::testing::TempDir()) / "lm-missing-art";
    fs::create_directories(dir / "sprites");
    fs::create_directories(dir / "art");
    // The picture of "here" does exist, so only "gone" can be at fault. Each stream is a temporary
    // that closes at the end of its statement, so the files are complete before Content reads
    // them.
    std::ofstream(dir / "art/here.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    std::ofstream(dir / "sprites/few.json")
        << R"({"sprites": {"here": {"art": "art/here.svg"}, "gone": {"art": "art/gone.svg"}}})";
    Content content(dir.string());
    try {
        content.collection("few");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The file is named relative to the content directory, not by its full path on this
        // machine.
        EXPECT_EQ(e.file(), "sprites/few.json");
        EXPECT_EQ(e.path(), "sprites.gone");
        EXPECT_EQ(e.field(), "art");
    }
    // Reached whether or not the error came, because the checks above do not leave the function on
    // failure.
    fs::remove_all(dir);
}

TEST_F(EngineTest, TheCameraKeepsToSizesTheWindowCanDraw) {
    // One size far too small and one shape far too wide, each the only field of its camera, so
    // neither can hide behind the other's error.
    for (const char* camera : {R"("half_height": 1e-30)", R"("aspect": 1000)"}) {
        SCOPED_TRACE(camera);
        const auto scene =
            nlohmann::json::parse(std::string(R"({"camera": {)") + camera + R"(}, "objects": []})");
        SceneSettings settings;
        // Only the type of the error matters here; the wording and path of scene errors are
        // covered by the table test.
        EXPECT_THROW(build_scene(engine, scene, "scenes/bad.json", settings), ContentError);
    }
}

// Errors found while reading the text itself: they name the file and the path to the fault,
// and a file nested deeper than the limit is refused before anything is built from it.
TEST_F(EngineTest, FileErrorsNameThePathAndNestingHasALimit) {
    const std::string dir = ::testing::TempDir();
    // Returns the full path for reading back. The stream closes at the end of its statement, so
    // the text is on disk before the path is used.
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    };
    // The text is a std::string rather than a literal because one of the rows is built at run
    // time.
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    std::string deep;
    // Each turn opens an object and a list and closes neither. The reader must stop at its limit
    // on the way down: reading on to the end would report broken JSON instead, or use up the stack
    // if it recursed.
    for (int i = 0; i < 100000; ++i)
        deep += R"({"name": "x", "children": [)";
    // These paths have no names in quotes, since the fault is met while reading the text, before
    // there are objects to name. 1e400 is beyond the largest double, about 1.8e308. In the broken
    // list, 1 and 2 are read as items 0 and 1, so the text fails at objects[2]. The repeated key
    // has another key between its two uses, so comparing neighbours would not find it.
    const Case cases[] = {
        {"a number beyond a double",
         R"({"objects": [{"name": "A"}, {"name": "B", "position": [1e400, 0]}]})",
         "f.json: objects[1].position[0]: not valid JSON"},
        {"nesting beyond the limit", R"({"objects": [)" + deep, "nested deeper than 64 levels"},
        {"a broken list", R"({"objects": [1, 2,)", "f.json: objects[2]: not valid JSON"},
        {"a key twice", R"({"tsk": {"a": 1}, "ts": {}, "tsk": {"b": 2}})",
         "f.json: tsk: the key \"tsk\" appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The first argument is where the file lies and the second is the name used in errors,
            // so the expected text can say f.json wherever the temporary directory is.
            read_json_file(write("lm-content-file.json", c.text), "f.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Within the limit, a deep scene still loads.
    std::string ok = R"({"objects": [)";
    // Objects x0 to x19, each the only child of the one before. With the outer object and its list
    // that is 2 + 20 * 2 = 42 open brackets, below the limit of 64.
    for (int i = 0; i < 20; ++i)
        ok += R"({"name": "x)" + std::to_string(i) + R"(", "children": [)";
    // Closes the children list and the object of each level, from the innermost out; the line
    // after the loop closes the outer list and the scene.
    for (int i = 0; i < 20; ++i)
        ok += "]}";
    ok += "]}";
    SceneSettings settings;
    build_scene(engine, read_json_file(write("lm-content-ok.json", ok), "ok.json"), "ok.json",
                settings);
    // The innermost object is the one to look for: finding it shows that the whole chain was
    // built.
    EXPECT_NE(engine.try_find("x19"), nullptr);
}

// The expected values below mirror the example scene file in the test data, so a change to that
// file must be matched here. It goes through the objects in scene order and covers each kind of
// part the file uses.
TEST_F(EngineTest, TheExampleSceneLoadsAsWritten) {
    content.set_scene_file(0, LM_TEST_DATA_DIR "/example_scene.json");
    engine.load_scene(0);
    frames();
    ASSERT_EQ(engine.scene_index(), 0);
    std::vector<std::string> names;
    for (const GameObject* o : engine.world().objects())
        names.push_back(o->name());
    // The list is flat but keeps the order of the file, with a parent just before its children:
    // "Window" and "Shadow" belong to "Left Wall". The inactive "Bird" is listed too.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Controller", "Crate", "Left Wall", "Window", "Shadow",
                                        "Bird", "Bell", "Hum", "Sparkle", "Go Button", "Menu"}));
    // The journal is compared whole, so a second awake or start would fail just as a missing one
    // would.
    EXPECT_EQ(journal, (Journal{"controller awake", "controller start"}));

    const GameObject& crate = engine.find("Crate");
    EXPECT_EQ(crate.position(), (Vec3{1, 0, -1}));
    EXPECT_EQ(crate.get<Sprite>()->sprite_name(), "brick");
    EXPECT_EQ(crate.get<Sprite>()->order, 5);
    EXPECT_EQ(crate.get<BoxCollider>()->box.size.x, 1);
    EXPECT_EQ(crate.get<BoxCollider>()->box.size.y, 0.5f);
    EXPECT_NE(crate.get<Dragger>(), nullptr);

    const GameObject& wall = engine.find("Left Wall");
    EXPECT_EQ(wall.local_rotation().z, 90);
    EXPECT_EQ(wall.local_scale(), (Vec3{2, 1, 1}));
    EXPECT_EQ(wall.get<Sprite>()->color, (Color{1, 128 / 255.0f, 0, 1}));
    // Guards the two uses of children() by index below.
    ASSERT_EQ(wall.child_count(), 2);
    const GameObject& window = *wall.children()[0];
    EXPECT_EQ(window.name(), "Window");
    // The wall is turned by 90 degrees and stretched to twice its length, so a step along its own
    // x becomes a step twice as long along the world's y. The turn brings in rounding, hence the
    // tolerance.
    EXPECT_NEAR(window.position().x, -3, 1e-5); // a quarter along the turned, stretched wall
    EXPECT_NEAR(window.position().y, 1, 1e-5);
    const SpriteRenderer& r = *window.get<SpriteRenderer>();
    EXPECT_EQ(r.art, "art/shadow.svg");
    EXPECT_EQ(r.size.x, 0.3f);
    EXPECT_EQ(r.pivot.x, 0);
    EXPECT_EQ(r.order, 6);
    EXPECT_EQ(wall.children()[1]->get<TiledSprite>()->dimensions.x, 300);

    // The object is found by name although it is switched off.
    const GameObject& bird = engine.find("Bird");
    EXPECT_FALSE(bird.active());
    EXPECT_EQ(bird.get<Sprite>()->color.a, 0.5f);
    const SpriteAnimator& anim = *bird.get<SpriteAnimator>();
    EXPECT_EQ(anim.default_clip, "fly");
    // Both clips are indexed below, so a shorter list has to stop the test here.
    ASSERT_EQ(anim.clips.size(), 2u);
    EXPECT_TRUE(anim.clips[0].loop);
    EXPECT_EQ(anim.clips[1].frames, (std::vector<std::string>{"bird_3", "bird_1"}));
    EXPECT_EQ(anim.clips[1].fps, 5);
    EXPECT_FALSE(anim.clips[1].loop);
    EXPECT_FALSE(anim.is_playing());

    const AudioSource& bell = *engine.find("Bell").get<AudioSource>();
    EXPECT_EQ(bell.cue, "ding");
    EXPECT_FALSE(bell.loop) << "the cue's own";
    EXPECT_EQ(bell.volume, 0.5f);
    EXPECT_NEAR(bell.length, 0.2, 0.02);
    EXPECT_FALSE(bell.is_playing());
    // The counterpart of the bell: this source loops and starts by itself, while the bell stays
    // silent until something plays it.
    const AudioSource& hum = *engine.find("Hum").get<AudioSource>();
    EXPECT_TRUE(hum.loop);
    EXPECT_TRUE(hum.is_playing()) << "plays on awake";
    // Exactly one start is recorded, so playing on awake must not happen again in the frames that
    // follow.
    EXPECT_EQ(rec.count("play Hum"), 1);
    const ParticleSystem& sparkle = *engine.find("Sparkle").get<ParticleSystem>();
    EXPECT_EQ(sparkle.burst, "sparkle");
    EXPECT_NEAR(sparkle.length, 0.6, 1e-6);
    EXPECT_EQ(sparkle.order, 40);

    const GameObject& go = engine.find("Go Button");
    const TouchButton& touch = *go.get<TouchButton>();
    EXPECT_EQ(touch.target, "Controller");
    EXPECT_EQ(touch.press_step, "go");
    EXPECT_TRUE(touch.enabled);
    EXPECT_EQ(go.get<BoxCollider>()->box.center.x, 0.1f) << "the sprite's own collider";
    EXPECT_EQ(go.get<BoxCollider>()->box.size.x, 0.4f);
    // The two kinds of button keep their steps in different fields: a touch button has one for the
    // press and one for the release, this one a single step for the click.
    const UiButton& menu = *engine.find("Menu").get<UiButton>();
    EXPECT_EQ(menu.target, "Controller");
    EXPECT_EQ(menu.click_step, "menu");
}

} // namespace
} // namespace lm::testing
