#include "engine/core/world.h"

#include "engine/core/fault.h"
#include "engine/engine.h"

#include <algorithm>

namespace lm {

World::~World() {
    // Children hold raw pointers to parents; drop links first so order does not matter.
    for (auto& [id, obj] : objects_) {
        obj->parent_ = nullptr;
        obj->children_.clear();
    }
}

GameObject& World::create(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, next_id_++, std::move(name));
    GameObject& obj = *owned;
    objects_.emplace(obj.id(), std::move(owned));
    order_.push_back(&obj);
    index_name(obj);
    if (parent) obj.set_parent(parent, false);
    return obj;
}

GameObject* World::try_find(std::string_view name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return nullptr;
    for (GameObject* obj : it->second)
        if (!obj->destroyed_) return obj;
    return nullptr;
}

GameObject& World::find(std::string_view name) const {
    if (GameObject* obj = try_find(name)) return *obj;
    missing("\"" + std::string(name) + "\"");
}

void World::missing(const std::string& what) const { throw Fault(what, engine_->current_step()); }

GameObject* World::by_id(ObjectId id) const {
    auto it = objects_.find(id);
    if (it == objects_.end() || it->second->destroyed_) return nullptr;
    return it->second.get();
}

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    doomed_.push_back(&obj);
    for (GameObject* child : obj.children_)
        destroy(*child);
}

void World::keep_across_loads(GameObject& obj) {
    // Only whole trees are kept: a kept child leaves its scene parent.
    if (obj.parent_) obj.set_parent(nullptr);
    obj.survives_loads_ = true;
}

void World::index_name(GameObject& obj) { by_name_[obj.name_].push_back(&obj); }

void World::unindex_name(GameObject& obj) {
    auto it = by_name_.find(obj.name_);
    if (it == by_name_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), &obj), v.end());
    if (v.empty()) by_name_.erase(it);
}

void World::erase(GameObject& obj) {
    const bool was_on = obj.active();
    for (auto& c : obj.components_) {
        if (on_component_gone) on_component_gone(*c);
        if (was_on) c->on_disable();
        c->on_destroy();
    }
    if (on_object_gone) on_object_gone(obj);
    if (obj.parent_) { // still alive: children are erased before their parents
        auto& sib = obj.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj), sib.end());
    }
    for (GameObject* child : obj.children_)
        child->parent_ = nullptr;
    unindex_name(obj);
    order_.erase(std::remove(order_.begin(), order_.end(), &obj), order_.end());
    objects_.erase(obj.id_);
}

void World::flush() {
    // Removed components first: a removal inside on_destroy lands in the next flush.
    std::vector<Component*> removed;
    removed.swap(removed_components_);
    for (Component* c : removed) {
        GameObject& obj = c->object();
        if (obj.destroyed_) continue; // goes with its object below
        if (on_component_gone) on_component_gone(*c);
        if (obj.active()) c->on_disable();
        c->on_destroy();
        auto& v = obj.components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }),
                v.end());
    }
    std::vector<GameObject*> doomed;
    doomed.swap(doomed_);
    // Children were marked after their parents; erase deepest first.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        erase(**it);
}

void World::clear_scene() {
    for (GameObject* obj : order_)
        if (!obj->survives_loads_ && !obj->parent_) destroy(*obj);
    // Components removed in the old scene go with it.
    flush();
}

} // namespace lm
