#pragma once
// The game's content, as the editor would hold it: scene files by build index, sprite
// collections, sound cue and particle burst definitions, and the registry that maps the
// component type names used in scene files to classes.
#include "engine/content/fields.h"
#include "engine/content/sprite_collection.h"
#include "engine/core/component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lm {

struct SoundCue;
struct ParticleBurst;

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    void add(std::string type, Factory make) { factories_[std::move(type)] = std::move(make); }
    template <class T> void add() {
        add(std::string(T::kType), [] { return std::make_unique<T>(); });
    }
    std::unique_ptr<Component> make(std::string_view type) const {
        auto it = factories_.find(std::string(type));
        return it == factories_.end() ? nullptr : it->second();
    }
    bool has(std::string_view type) const { return factories_.count(std::string(type)) != 0; }

  private:
    std::map<std::string, Factory> factories_;
};

class Content {
  public:
    // asset_dir holds scenes/, sprites/, art/, sounds/cues.json and particles/bursts.json.
    explicit Content(std::string asset_dir);
    ~Content();

    const std::string& asset_dir() const { return asset_dir_; }
    std::string path_of(std::string_view relative) const;
    ComponentRegistry& registry() { return registry_; }
    const ComponentRegistry& registry() const { return registry_; }

    // Scene files by build index, from scenes/index.json; override for tests.
    std::optional<std::string> scene_file(int build_index) const;
    void set_scene_file(int build_index, std::string path) { scenes_[build_index] = path; }
    // Whether the SVG pictures lie in the asset folder, so that a missing one is bad content
    // when its collection loads. The web page keeps them beside the page instead (checked when
    // the page is built) and turns this off.
    void set_pictures_on_disk(bool on) { pictures_on_disk_ = on; }
    bool pictures_on_disk() const { return pictures_on_disk_; }
    // The lowest build index that has a scene, if any.
    std::optional<int> first_scene() const;

    // Loaded on first use; ContentError when missing or bad.
    const SpriteCollection& collection(std::string_view name);
    const SoundCue& cue(std::string_view name);
    const ParticleBurst& burst(std::string_view name);
    double cue_length(std::string_view name);
    bool cue_loops(std::string_view name);
    double burst_length(std::string_view name);
    bool burst_loops(std::string_view name);

    // Reads every collection, cue and burst now (a check of the content, and no file access
    // during play).
    void preload();

  private:
    bool pictures_on_disk_ = true;
    void load_scene_index() const;
    // One file of named definitions, read whole on first use.
    template <typename Def> struct Definitions {
        const char* file; // under the asset folder
        const char* kind; // as errors name it
        std::optional<Def> (*parse)(const nlohmann::json&, std::string& error);
        bool loaded = false;
        std::unordered_map<std::string, std::unique_ptr<Def>> by_name;
    };
    template <typename Def> void load(Definitions<Def>& defs);
    template <typename Def> const Def& find(Definitions<Def>& defs, std::string_view name);

    std::string asset_dir_;
    ComponentRegistry registry_;
    mutable bool scene_index_loaded_ = false;
    mutable std::map<int, std::string> scenes_;
    std::unordered_map<std::string, std::unique_ptr<SpriteCollection>> collections_;
    Definitions<SoundCue> cues_;
    Definitions<ParticleBurst> bursts_;
};

// Reads a sprite collection file.
SpriteCollection parse_sprite_collection(const nlohmann::json& j, const std::string& file,
                                         std::string name);

} // namespace lm
