#pragma once
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace lm {

class Engine;
class FieldReader;
class GameObject;

// Base of everything attached to a scene object. Hooks run on the main thread only.
class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string_view type_name() const = 0;

    // Lifecycle. awake runs as soon as the object exists (before any start of its scene);
    // start runs once before the component's first update.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    // The component stops showing its effect: its object (or a parent) is switched off, or it
    // goes (removed, or with its object) while its object is on. Runs before on_destroy.
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Pointer events on the object (it needs a collider to receive them).
    virtual void on_pointer_down() {}
    virtual void on_pointer_drag() {}
    virtual void on_pointer_up() {}
    // Another object's collider entered this object's trigger area.
    virtual void on_trigger_enter(GameObject&) {}

    // Field values from the scene file; a bad value throws ContentError through the reader.
    virtual void configure(const FieldReader&) {}
    // What the scene file leaves out that this component cannot work without, on an object
    // of that name (with a collider or not): "" when nothing. Asked as the scene is read, so
    // a part that could never be taken is bad content rather than a silent dead part.
    virtual std::string content_problem(std::string_view /*object*/, bool /*has_collider*/) const {
        return {};
    }

    // Runs the step of that name if this component has one.
    virtual bool call_step(std::string_view) { return false; }
    // Runs the step of that name that takes one string (a scene binding's argument).
    virtual bool call_step_with(std::string_view /*step*/, std::string_view /*argument*/) {
        return false;
    }

    GameObject& object() const { return *object_; }
    Engine& engine() const;
    bool removed() const { return removed_; }
    bool started() const { return started_; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr;
    bool removed_ = false;
    bool started_ = false;
    bool heard_press_ = false; // had on_pointer_down for the press that holds its object now
};

// A component whose steps are listed in one table: { "name", &Class::member }.
// The class provides `static std::span<const Step> steps();`. Base is the component class it
// extends (Component, or a helper base derived from it).
template <class T, class Base = Component> class Behaviour : public Base {
  public:
    struct Step {
        std::string_view name;
        void (T::*fn)();
    };

    bool call_step(std::string_view name) override {
        for (const Step& s : T::steps()) {
            if (s.name == name) {
                (static_cast<T*>(this)->*s.fn)();
                return true;
            }
        }
        return false;
    }
};

// dynamic_cast for loops that run over every component every frame. A final class with a
// type name is told by that name first: a short compare, where a failed dynamic_cast walks
// the class tree comparing type names character by character (most of a headless frame).
template <class T> T* component_cast(Component* c) {
    if constexpr (std::is_final_v<T> && requires { T::kType; }) {
        if (c->type_name() != T::kType) return nullptr;
    }
    return dynamic_cast<T*>(c);
}
template <class T> const T* component_cast(const Component* c) {
    return component_cast<T>(const_cast<Component*>(c));
}

} // namespace lm
