/*
 * Turns a parsed JSON scene into live objects in two passes. The first pass walks the object tree
 * and fills plain pending nodes with checked values and finished but unattached components; any
 * bad field stops it by throwing from the field reader. Only when each root has passed does the
 * caller's hook run, and the second pass then creates the objects in the world, parents first, and
 * moves the components into them. Camera and ground settings are read ahead of the objects. Inside
 * an object the read order matters, because the collider, animator, button and component steps use
 * what earlier steps found.
 */
#include "engine/content/scene_loader.h"

#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/buttons.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/animator.h"
#include "engine/sprite/sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>

namespace lm {

namespace {

// One checked object that is not in the world yet, with its subtree. The unique_ptr members make
// it move-only, so nodes are moved into their parent's list and never copied. A node dropped
// because a later check fails frees its components with it, and no world object has to be undone.
struct Pending {
    std::string name;
    Vec3 position, rotation, scale{1, 1, 1};
    bool active = true;
    bool collider = false;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<Pending> children;
};

// The keys an object may have; object() rejects a key that is not here, so a new field must be
// added to this list as well as read. "_comment" is accepted and then ignored, which leaves room
// for notes in the scene file.
constexpr std::string_view kObjectKeys[] = {
    "name",  "position", "rotation",   "scale",    "active",    "sprite",
    "tiled", "renderer", "collider",   "sound",    "particles", "animator",
    "touch", "button",   "components", "children", "_comment"};

// Limits that fit the game's view (about 11 × 7.5 units) with room to spare.
constexpr Range kScaleRange{-100, 100}; // also for the product of the scales down the tree
constexpr Range kSizeRange{0, 100};     // world units
constexpr Range kPixelRange{0, 10000};  // a tiled sprite's width and height in pixels

class Builder {
  public:
    Builder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    // `drawn` is how many times its own size the parent is drawn; with scales multiplying down
    // the tree, a deep scene could otherwise ask the window for sizes beyond any float.
    Pending object(const nlohmann::json& j, const std::string& path, float drawn = 1) {
        // This first reader knows only the index path, and serves to get the name. The second one,
        // o, adds the name, so later errors point to something like objects[0] "Door", and its
        // children to objects[0] "Door"/children[2].
        FieldReader r(j, file_, path);
        Pending p;
        p.name = r.string("name");
        if (p.name.empty()) r.fail("name", "every object needs a name");
        const std::string here = path + " \"" + p.name + "\"";
        FieldReader o(j, file_, here);
        // Checked before the other fields are read, so a misspelt key such as "postion" is an
        // error instead of a silently used default.
        for (const auto& [key, value] : j.items())
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) ==
                std::end(kObjectKeys))
                o.fail(key, "unknown field");
        p.position = o.vec3("position", {});
        // A plain number is a turn about z, the only angle that shows on screen: 90 becomes {0, 0,
        // 90}. Otherwise the field is read as a full vector.
        if (o.has("rotation")) {
            if (j["rotation"].is_number())
                p.rotation = {0, 0, o.number("rotation", 0)};
            else
                p.rotation = o.vec3("rotation", {});
        }
        p.scale = o.vec3("scale", {1, 1, 1}, kScaleRange);
        // Takes the largest axis at each level, without its sign, so the result is an upper bound.
        // Scales 20 and then 5 give 100 and pass; 20 and then 10 give 200 and fail. Parent {50, 1,
        // 1} with child {1, 50, 1} counts as 2500, although neither axis grows beyond 50.
        const float here_drawn =
            drawn * std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
        if (here_drawn > kScaleRange.hi)
            o.fail("scale", "with its parents' scales the object is drawn more than 100 times "
                            "its size");
        p.active = o.boolean("active", true);

        // Filled in by sprite() and read by collider() and animator(), so those must run after it.
        // Both stay null for an object without a sprite. With both "sprite" and "tiled" present,
        // the tiled one is read last and is the one they see.
        const SpriteCollection* collection = nullptr;
        const SpriteDef* def = nullptr;
        if (o.has("sprite")) sprite(o.child("sprite"), p, collection, def, false);
        if (o.has("tiled")) sprite(o.child("tiled"), p, collection, def, true);
        if (o.has("renderer")) renderer(o.child("renderer"), p);
        if (o.has("collider")) collider(o, p, def);
        if (o.has("sound")) sound(o.child("sound"), p);
        if (o.has("particles")) particles(o.child("particles"), p);
        if (o.has("animator")) animator(o.child("animator"), p, collection);
        if (o.has("touch")) touch(o.child("touch"), p);
        if (o.has("button")) button(o.child("button"), p);
        // A finger finds a button only through a collider.
        if ((o.has("touch") || o.has("button")) && !p.collider)
            o.fail("collider", "a button is pressed through its collider: the object needs one");
        // Comes after the collider has been read, since components() tells each component whether
        // the object has one. The has() test must come first: operator[] on a const json needs the
        // key to exist.
        if (o.has("components")) components(o, j["components"], p);
        if (o.has("children")) {
            const auto& list = j["children"];
            if (!list.is_array()) o.fail("children", "expected a list of objects");
            // Recurses with this object's accumulated scale, so the size limit holds along the
            // whole branch and not just for one level.
            for (std::size_t i = 0; i < list.size(); ++i)
                p.children.push_back(
                    object(list[i], here + "/children[" + std::to_string(i) + "]", here_drawn));
        }
        return p;
    }

  private:
    void sprite(const FieldReader& s, Pending& p, const SpriteCollection*& collection,
                const SpriteDef*& def, bool tiled) {
        const std::string cname = s.string("collection");
        if (cname.empty()) s.fail("collection", "a sprite names its collection");
        // A load error from the content is reported again through the reader, so the message names
        // the scene object and field that asked for the collection as well as the cause.
        try {
            collection = &engine_.content().collection(cname);
        } catch (const ContentError& e) {
            s.fail("collection", std::string("cannot load \"") + cname + "\": " + e.what());
        }
        const std::string sname = s.string("name");
        def = collection->find(sname);
        if (!def) s.fail("name", "collection \"" + cname + "\" has no sprite \"" + sname + "\"");
        std::unique_ptr<Sprite> sp;
        if (tiled) {
            auto t = std::make_unique<TiledSprite>(collection, def);
            // Given in pixels, not world units. The default is the sprite's own size: 2 by 1 units
            // at 100 pixels per unit gives 200 by 100.
            t->dimensions = s.vec2("dimensions",
                                   {def->size.x * collection->pixels_per_unit,
                                    def->size.y * collection->pixels_per_unit},
                                   kPixelRange);
            sp = std::move(t);
        } else {
            sp = std::make_unique<Sprite>(collection, def);
        }
        sp->color = s.color("color", kWhite);
        sp->order = s.integer("order", 0);
        sp->material = s.string("material");
        p.components.push_back(std::move(sp));
    }

    void renderer(const FieldReader& s, Pending& p) {
        auto r = std::make_unique<SpriteRenderer>();
        r->art = s.string("art");
        if (r->art.empty()) s.fail("art", "a renderer names its SVG file");
        // The file is looked for only when pictures are on disk. The error_code overload returns
        // false instead of throwing on a file system error, so that case too ends in the message
        // below.
        if (std::error_code ec;
            engine_.content().pictures_on_disk() &&
            !std::filesystem::is_regular_file(engine_.content().path_of(r->art), ec))
            s.fail("art", "no such file \"" + r->art + "\"");
        r->size = s.vec2("size", {1, 1}, kSizeRange);
        r->pivot = s.vec2("pivot", {0.5f, 0.5f});
        r->color = s.color("color", kWhite);
        r->order = s.integer("order", 0);
        r->material = s.string("material");
        p.components.push_back(std::move(r));
    }

    void collider(const FieldReader& o, Pending& p, const SpriteDef* def) {
        auto c = std::make_unique<BoxCollider>();
        const auto& cj = o.json()["collider"];
        // The field is either a boolean or a box of its own. False returns before p.collider is
        // set, so it counts as having no collider and a button on the same object is refused.
        if (cj.is_boolean()) {
            if (!cj.get<bool>()) return;
            if (!def)
                o.fail("collider", "true takes the sprite's collider, but there is no sprite");
            // Uses the sprite's own collider if it has one, else the box around its picture. For
            // size {2, 4} and pivot {0.5, 0} that box is centred at {0, 2}.
            c->box = def->collider.value_or(def->picture_box());
        } else {
            FieldReader r = o.child("collider");
            if (!r.has("size")) r.fail("size", "a collider box needs its size");
            c->box.center = r.vec2("center", {0, 0});
            c->box.size = r.vec2("size", {1, 1}, kSizeRange);
            c->trigger = r.boolean("trigger", false);
        }
        p.collider = true;
        p.components.push_back(std::move(c));
    }

    void sound(const FieldReader& s, Pending& p) {
        auto a = std::make_unique<AudioSource>();
        a->cue = s.string("cue");
        if (a->cue.empty()) s.fail("cue", "a sound names its cue");
        try {
            a->length = engine_.content().cue_length(a->cue);
            // The cue itself supplies the default for looping; the scene's "loop" overrides it.
            a->loop = s.boolean("loop", engine_.content().cue_loops(a->cue));
        } catch (const ContentError& e) {
            s.fail("cue", e.what());
        }
        a->volume = s.number("volume", 1, {0, 1});
        a->play_on_awake = s.boolean("play_on_awake", false);
        p.components.push_back(std::move(a));
    }

    void particles(const FieldReader& s, Pending& p) {
        auto ps = std::make_unique<ParticleSystem>();
        ps->burst = s.string("burst");
        if (ps->burst.empty()) s.fail("burst", "particles name their burst");
        try {
            ps->length = engine_.content().burst_length(ps->burst);
            ps->loop = s.boolean("loop", engine_.content().burst_loops(ps->burst));
        } catch (const ContentError& e) {
            s.fail("burst", e.what());
        }
        ps->order = s.integer("order", 40);
        ps->play_on_awake = s.boolean("play_on_awake", false);
        p.components.push_back(std::move(ps));
    }

    void animator(const FieldReader& s, Pending& p, const SpriteCollection* collection) {
        // Frames are names in the sprite's collection, so without a sprite there is nothing to
        // look them up in. The lookup below relies on this check for a non-null pointer.
        if (!collection) s.fail("clips", "an animator needs the object's sprite");
        auto a = std::make_unique<SpriteAnimator>();
        const auto& clips = s.json().find("clips");
        if (clips == s.json().end() || !clips->is_array())
            s.fail("clips", "expected a list of clips");
        for (std::size_t i = 0; i < clips->size(); ++i) {
            FieldReader c((*clips)[i], s.file(), s.path(),
                          "animator.clips[" + std::to_string(i) + "].");
            AnimationClip clip;
            clip.name = c.string("name");
            clip.frames = c.strings("frames");
            clip.fps = c.number("fps", 10, {0, 240});
            clip.loop = c.boolean("loop", false);
            if (clip.name.empty()) c.fail("name", "every clip needs a name");
            if (clip.frames.empty()) c.fail("frames", "a clip needs at least one frame");
            // Looks up each frame now, so a wrong frame name stops the load instead of showing up
            // when the clip plays.
            for (const auto& f : clip.frames)
                if (!collection->find(f))
                    c.fail("frames", "no sprite \"" + f + "\" in the collection");
            a->clips.push_back(std::move(clip));
        }
        // Without a "default", the first clip in the list is taken; the empty() test keeps front()
        // from being called on an empty list.
        a->default_clip = s.string("default", a->clips.empty() ? "" : a->clips.front().name);
        a->play_on_awake = s.boolean("play_on_awake", false);
        p.components.push_back(std::move(a));
    }

    void touch(const FieldReader& s, Pending& p) {
        auto b = std::make_unique<TouchButton>();
        b->target = s.string("target");
        b->press_step = s.string("press");
        b->release_step = s.string("release");
        if (s.has("argument")) b->argument = s.string("argument");
        b->key = s.string("key");
        b->enabled = s.boolean("enabled", true);
        if (b->target.empty()) s.fail("target", "a touch button names the object it calls");
        // Either step alone is enough; only a button with neither is refused.
        if (b->press_step.empty() && b->release_step.empty())
            s.fail("press", "a touch button calls a step when it is pressed or released");
        p.components.push_back(std::move(b));
    }

    void button(const FieldReader& s, Pending& p) {
        auto b = std::make_unique<UiButton>();
        b->target = s.string("target");
        b->click_step = s.string("click");
        b->interactable = s.boolean("interactable", true);
        if (b->target.empty()) s.fail("target", "a button names the object it calls");
        p.components.push_back(std::move(b));
    }

    void components(const FieldReader& o, const nlohmann::json& list, Pending& p) {
        if (!list.is_array()) o.fail("components", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldReader c(list[i], file_, o.path(), "components[" + std::to_string(i) + "].");
            const std::string type = c.string("type");
            auto comp = engine_.content().registry().make(type);
            if (!comp) c.fail("type", "unknown component type \"" + type + "\"");
            // configure() runs before content_problem(), so the component can judge itself with
            // its scene values in place.
            if (c.has("fields"))
                comp->configure(FieldReader(list[i]["fields"], file_, o.path(),
                                            "components[" + std::to_string(i) + "].fields."));
            if (const std::string problem = comp->content_problem(p.name, p.collider);
                !problem.empty())
                c.fail("type", problem);
            p.components.push_back(std::move(comp));
        }
    }

    Engine& engine_;
    std::string file_;
};

// Creates the object, then its children, so out lists parents before children. Transform and
// active flag are set before the components go in, because attaching one notifies the engine at
// once. Components are moved out, so a Pending can be made only once. They keep the order in which
// object() read them, which decides what get() finds first.
void make(World& world, Pending& p, GameObject* parent, std::vector<GameObject*>& out) {
    GameObject& obj = world.create(p.name, parent);
    obj.set_local_position(p.position);
    obj.set_local_rotation(p.rotation);
    obj.set_local_scale(p.scale);
    obj.set_active(p.active);
    out.push_back(&obj);
    for (auto& c : p.components)
        obj.add_component(std::move(c));
    for (auto& child : p.children)
        make(world, child, &obj, out);
}

} // namespace

std::vector<GameObject*> build_scene(Engine& engine, const nlohmann::json& scene,
                                     const std::string& shown_name, SceneSettings& settings,
                                     const std::function<void()>& before_make) {
    FieldReader r(scene, shown_name, "");
    if (r.has("camera")) {
        FieldReader cam = r.child("camera");
        // The current settings serve as defaults, so a camera block may give just one of the two
        // values and leave the other as the caller had it.
        settings.half_height = cam.number("half_height", settings.half_height, {0.5f, 100});
        settings.aspect = cam.number("aspect", settings.aspect, {0.25f, 4});
    }
    // Cleared even when the scene has no "ground", so bands from an earlier scene do not stay
    // behind.
    settings.ground.clear();
    if (const auto g = scene.find("ground"); g != scene.end()) {
        if (!g->is_array()) r.fail("ground", "expected a list of bands, top to bottom");
        for (std::size_t i = 0; i < g->size(); ++i) {
            const FieldReader band((*g)[i], shown_name, "ground[" + std::to_string(i) + "]");
            if (!band.has("top")) band.fail("top", "a band names the world y where it starts");
            const float top = band.number("top", 0, {-100, 100});
            // Tops must strictly fall: 3, 0, -2 passes, while 3, 3 fails. Being sorted is what
            // makes comparing with the last band enough.
            if (!settings.ground.empty() && !(top < settings.ground.back().top))
                band.fail("top", "each band starts below the one before it");
            const Color c = band.color("color", kWhite);
            // Alpha is forced to 1, whatever the scene's colour says.
            settings.ground.push_back({top, {c.r, c.g, c.b, 1}});
        }
    }
    const auto it = scene.find("objects");
    // The list must be present but may be empty; then before_make still runs and the result is an
    // empty vector.
    if (it == scene.end() || !it->is_array()) r.fail("objects", "expected a list of objects");
    Builder b(engine, shown_name);
    std::vector<Pending> roots;
    for (std::size_t i = 0; i < it->size(); ++i)
        roots.push_back(b.object((*it)[i], "objects[" + std::to_string(i) + "]"));
    // The dividing line between the passes: the scene's own checks are all above it, and changes
    // to the world start here. A new check on scene content belongs above.
    if (before_make) before_make();
    std::vector<GameObject*> out;
    for (auto& p : roots)
        make(engine.world(), p, nullptr, out);
    return out;
}

} // namespace lm
