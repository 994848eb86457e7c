#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lm {

class World;

using ObjectId = std::uint32_t;

// A named node of the scene: transform, parent and ordered children, components.
class GameObject {
  public:
    GameObject(World& world, ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    ObjectId id() const { return id_; }
    World& world() const { return *world_; }

    // Transform. Rotation angles are kept exactly as set (never wrapped); only z turns the
    // object on screen.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) { local_position_ = p; }
    Vec3 position() const; // world
    void set_position(Vec3 world);
    Vec3 local_rotation() const { return local_rotation_; }
    void set_local_rotation(Vec3 degrees) { local_rotation_ = degrees; }
    float rotation_z() const; // world angle about z, degrees
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }
    Affine local_to_world() const;
    Affine local_transform() const {
        return Affine::trs(local_position_, local_rotation_.z, local_scale_);
    }

    // Hierarchy. set_parent keeps the world position, angle and scale (null = scene root).
    GameObject* parent() const { return parent_; }
    void set_parent(GameObject* parent, bool keep_world = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }

    bool active_self() const { return active_; }
    bool active() const; // in hierarchy
    // Switching an object off ends the sequences of it and its children.
    void set_active(bool on);

    // Components. get() skips components already removed this frame.
    template <class T> T* get() const {
        for (const auto& c : components_)
            if (!c->removed())
                if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> T& require() const; // throws Fault when missing
    template <class T, class... Args> T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& add_component(std::unique_ptr<Component> c) {
        Component& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Takes effect at the end of the frame; the component gets no more events from now on.
    void remove(Component& c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }
    bool survives_loads() const { return survives_loads_; }

    // Slots of this object's running tweens, one per kind (move, scale, rotate); -1 = none.
    std::array<std::int32_t, 3> tween_slot{-1, -1, -1};

  private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    [[noreturn]] void missing_component(const char* type) const;

    World* world_;
    ObjectId id_;
    std::string name_;
    Vec3 local_position_;
    Vec3 local_rotation_;
    Vec3 local_scale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool survives_loads_ = false;
};

} // namespace lm
