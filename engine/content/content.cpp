/*
 * Turns JSON files under one asset folder into sprite collections, cues, bursts and scene paths,
 * reading a file when something from it is first asked for and keeping the result. Parsed objects
 * sit behind unique_ptr in maps, so the references handed out survive later loads. Bad content
 * surfaces as ContentError, except in the scene lookups, which carry on with the scenes they
 * already know.
 */
#include "engine/content/content.h"

#include "engine/audio/sound_cue.h"
#include "engine/particles/particle_burst.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace lm {

Content::Content(std::string asset_dir)
    : asset_dir_(std::move(asset_dir)), cues_{"sounds/cues.json", "cue", parse_sound_cue},
      bursts_{"particles/bursts.json", "burst", parse_particle_burst} {}
// Defaulted here because deleting the held cues and bursts needs their full types, which the
// header only declares.
Content::~Content() = default;

std::string Content::path_of(std::string_view relative) const {
    if (!relative.empty() && relative.front() == '/') return std::string(relative);
    return asset_dir_ + "/" + std::string(relative);
}

void Content::load_scene_index() const {
    if (scene_index_loaded_) return;
    // Set before the read, so a missing or bad index is tried once; entries stored before the bad
    // one stay.
    scene_index_loaded_ = true;
    const std::string shown = "scenes/index.json";
    const auto j = read_json_file(path_of(shown), shown);
    FieldReader r(j, shown, "");
    const auto& list = r.json().find("scenes");
    if (list == j.end() || !list->is_object()) r.fail("scenes", "expected an object index -> file");
    for (const auto& [key, value] : list->items()) {
        int index = -1;
        try {
            // stoi throws both for a key with no number and for one beyond int; either becomes a
            // ContentError naming the key.
            index = std::stoi(key);
        } catch (...) {
            r.fail("scenes." + key, "the key must be a build index");
        }
        if (!value.is_string()) r.fail("scenes." + key, "expected a file name");
        // An index already present keeps its path, so set_scene_file wins even when called before
        // the index is read.
        if (!scenes_.count(index)) scenes_[index] = path_of("scenes/" + value.get<std::string>());
    }
}

std::optional<std::string> Content::scene_file(int build_index) const {
    if (!scenes_.count(build_index)) {
        try {
            load_scene_index();
        } catch (const ContentError&) {
            // No index: only the scenes set in code exist.
        }
    }
    auto it = scenes_.find(build_index);
    if (it == scenes_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> Content::first_scene() const {
    try {
        load_scene_index();
    } catch (const ContentError&) {
    }
    if (scenes_.empty()) return std::nullopt;
    // std::map is ordered by key, so the first entry has the lowest index.
    return scenes_.begin()->first;
}

SpriteCollection parse_sprite_collection(const nlohmann::json& j, const std::string& file,
                                         std::string name) {
    FieldReader r(j, file, "");
    SpriteCollection c;
    c.name = std::move(name);
    c.pixels_per_unit = r.number("pixels_per_unit", 100, {1, 10000});
    const auto it = j.find("sprites");
    if (it == j.end() || !it->is_object()) r.fail("sprites", "expected an object name -> sprite");
    for (const auto& [sprite_name, def] : it->items()) {
        FieldReader s(def, file, "sprites." + sprite_name);
        SpriteDef d;
        d.name = sprite_name;
        d.art = s.string("art");
        // A missing art field reads as the empty string, so it fails here as well.
        if (d.art.empty()) s.fail("art", "every sprite needs an SVG file");
        d.size = s.vec2("size", {1, 1}, {0, 100});
        d.pivot = s.vec2("pivot", {0.5f, 0.5f});
        // true takes the picture's box, false leaves the default collider, and an object gives a
        // box whose size falls back to the sprite's; hence size is read first.
        if (s.has("collider")) {
            const auto& cj = s.json()["collider"];
            if (cj.is_boolean()) {
                if (cj.get<bool>()) d.collider = d.picture_box();
            } else {
                FieldReader cr = s.child("collider");
                d.collider = Box{cr.vec2("center", {0, 0}), cr.vec2("size", d.size)};
            }
        }
        c.sprites.push_back(std::move(d));
    }
    return c;
}

const SpriteCollection& Content::collection(std::string_view name) {
    auto it = collections_.find(std::string(name));
    if (it != collections_.end()) return *it->second;
    const std::string shown = "sprites/" + std::string(name) + ".json";
    const auto j = read_json_file(path_of(shown), shown);
    auto c =
        std::make_unique<SpriteCollection>(parse_sprite_collection(j, shown, std::string(name)));
    // A picture that is not there would be drawn as a placeholder block: bad content instead.
    for (const SpriteDef& d : c->sprites)
        if (std::error_code ec;
            pictures_on_disk_ && !std::filesystem::is_regular_file(path_of(d.art), ec))
            throw ContentError(shown, "sprites." + d.name, "art", "no such file \"" + d.art + "\"");
    // Taken before the move: only the pointer moves into the map, the collection stays where it
    // is. A throw above leaves nothing cached, so the next request reads the file again.
    const SpriteCollection& ref = *c;
    collections_.emplace(std::string(name), std::move(c));
    return ref;
}

template <typename Def> void Content::load(Definitions<Def>& defs) {
    if (defs.loaded) return;
    const std::string shown = defs.file;
    const auto j = read_json_file(path_of(shown), shown);
    if (!j.is_object())
        throw ContentError(shown, "", "", std::string("expected an object name -> ") + defs.kind);
    for (const auto& [name, def] : j.items()) {
        if (!name.empty() && name[0] == '_') continue;
        std::string error;
        auto parsed = defs.parse(def, error);
        // The parser's text already starts with its field, giving for example "sounds/cues.json:
        // beep: notes[2].wave: unknown waveform 'x'".
        if (!parsed) throw ContentError(shown, name, "", error);
        defs.by_name[name] = std::make_unique<Def>(std::move(*parsed));
    }
    // Reached only when every entry parsed; after a throw the next lookup reads the file again and
    // overwrites what was stored.
    defs.loaded = true;
}

template <typename Def> const Def& Content::find(Definitions<Def>& defs, std::string_view name) {
    load(defs);
    auto it = defs.by_name.find(std::string(name));
    if (it == defs.by_name.end())
        throw ContentError(defs.file, "", "",
                           std::string("no ") + defs.kind + " named \"" + std::string(name) + "\"");
    return *it->second;
}

const SoundCue& Content::cue(std::string_view name) { return find(cues_, name); }
const ParticleBurst& Content::burst(std::string_view name) { return find(bursts_, name); }

// The lm:: is needed: inside the class the plain name finds this member, not the free function.
double Content::cue_length(std::string_view name) { return lm::cue_length(cue(name)); }
bool Content::cue_loops(std::string_view name) { return cue(name).loop; }
double Content::burst_length(std::string_view name) { return lm::burst_length(burst(name)); }
bool Content::burst_loops(std::string_view name) { return burst(name).loop; }

void Content::preload() {
    load(cues_);
    load(bursts_);
}

} // namespace lm
