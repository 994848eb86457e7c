#pragma once
#include "engine/core/fault.h"
#include "engine/core/game_object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lm {

class Engine;

// Lets the name index be searched with a string_view, without making a string per lookup.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Owns the scene objects. Lookups are by exact name through a hash index.
class World {
  public:
    explicit World(Engine& engine) : engine_(&engine) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }

    GameObject& create(std::string name, GameObject* parent = nullptr);

    // The first live object of that name, or null.
    GameObject* try_find(std::string_view name) const;
    // The first live object of that name; a Fault naming it when the scene lacks it.
    GameObject& find(std::string_view name) const;
    // Stops the running step: throws the Fault that says the scene lacks `what`.
    [[noreturn]] void missing(const std::string& what) const;
    GameObject* by_id(ObjectId id) const;

    // Marks the object and its children; they leave at the end of the frame.
    void destroy(GameObject& obj);
    // Keeps the object (a root object) when another scene loads.
    void keep_across_loads(GameObject& obj);

    // Every live object, in creation order (parents before children).
    const std::vector<GameObject*>& objects() const { return order_; }

    // End of frame: drop removed components and destroyed objects.
    void flush();
    // Scene change: everything but the kept objects goes now.
    void clear_scene();

    // Called for every object that is going away (tweens and sequences let go of it).
    std::function<void(GameObject&)> on_object_gone;
    std::function<void(Component&)> on_component_gone;
    // Called when an active object (and so its children) is switched off.
    std::function<void(GameObject&)> on_switched_off;

  private:
    friend class GameObject;
    void index_name(GameObject& obj);
    void unindex_name(GameObject& obj);
    void erase(GameObject& obj);
    void note_removed(Component& c) { removed_components_.push_back(&c); }

    Engine* engine_;
    ObjectId next_id_ = 1;
    std::unordered_map<ObjectId, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> order_;
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> by_name_;
    std::vector<GameObject*> doomed_;
    std::vector<Component*> removed_components_;
};

template <class T>
concept HasTypeName = requires {
    T::kType;
};

template <class T> T& GameObject::require() const {
    if (T* t = get<T>()) return *t;
    if constexpr (HasTypeName<T>)
        missing_component(T::kType.data());
    else
        missing_component("component");
}

} // namespace lm
