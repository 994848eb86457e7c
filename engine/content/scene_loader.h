#pragma once
// Scene files (JSON) -> scene objects. The whole file is read and checked before any object is
// made, so a bad file leaves the world as it was.
#include "engine/core/game_object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/render_list.h"

namespace lm {

class Engine;

struct SceneSettings {
    float half_height = 3.75f;
    float aspect = 1.5f;
    std::vector<GroundBand> ground; // the scene's "ground", top to bottom
};

// Makes the scene's objects (root objects appended to the world) and returns them, parents
// before children. Component awake hooks are NOT run here; the engine runs them after.
// before_make runs once the whole file has passed its checks, just before the first object is
// made: the place to clear the old scene, which a bad file must leave standing.
std::vector<GameObject*> build_scene(Engine& engine, const nlohmann::json& scene,
                                     const std::string& shown_name, SceneSettings& settings,
                                     const std::function<void()>& before_make = {});

} // namespace lm
