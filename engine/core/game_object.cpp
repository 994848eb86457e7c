#include "engine/core/game_object.h"

#include "engine/core/world.h"
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

namespace lm {

Engine& Component::engine() const { return object_->world().engine(); }

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Affine GameObject::local_to_world() const {
    Affine m = local_transform();
    for (const GameObject* p = parent_; p; p = p->parent_)
        m = p->local_transform().then(m);
    return m;
}

Vec3 GameObject::position() const {
    if (!parent_) return local_position_;
    return parent_->local_to_world().apply(local_position_);
}

void GameObject::set_position(Vec3 world) {
    local_position_ = parent_ ? parent_->local_to_world().apply_inverse(world) : world;
}

float GameObject::rotation_z() const {
    float r = local_rotation_.z;
    for (const GameObject* p = parent_; p; p = p->parent_)
        r += p->local_rotation_.z;
    return r;
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (const GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a loop
    const Vec3 world_pos = position();
    const float world_rot = rotation_z();
    const Affine world = local_to_world();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (!keep_world) return;
    set_position(world_pos);

    // What is drawn must not change, mirrors included: the new local map is the parent's
    // inverse times the old world map, taken apart into an angle and two scales, with a mirror
    // on x as scenes write it.
    const Affine parent_world = parent_ ? parent_->local_to_world() : Affine{};
    if (parent_world.det() == 0) return; // a parent squashed flat: nothing to keep
    const Affine local = parent_world.inverse().then(world);
    const float det = local.det();
    const float sx = std::hypot(local.a, local.b);
    if (det == 0 || sx == 0) return;
    float angle = std::atan2(local.b, local.a) / kDegToRad;
    Vec2 scale{sx, det / sx};
    if (det < 0) {
        angle += 180;
        scale = {-scale.x, -scale.y};
    }
    // Where the plain rule holds (angles subtract, scales divide) keep its exact values, and
    // angles unwrapped: a wheel turned to 720 stays at 720.
    const float plain_rot = world_rot - (parent_ ? parent_->rotation_z() : 0);
    angle += 360 * std::round((plain_rot - angle) / 360);
    local_rotation_.z = std::abs(angle - plain_rot) < 1e-3f ? plain_rot : angle;
    const Vec2 world_scale = world.scale(), parent_scale = parent_world.scale();
    auto keep_plain = [](float got, float plain) {
        return std::abs(got - plain) <= 1e-5f * std::max(1.0f, std::abs(plain)) ? plain : got;
    };
    local_scale_.x = keep_plain(scale.x, world_scale.x / parent_scale.x);
    local_scale_.y = keep_plain(scale.y, world_scale.y / parent_scale.y);
}

bool GameObject::active() const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (!p->active_) return false;
    return true;
}

void GameObject::set_active(bool on) {
    const bool was = active();
    active_ = on;
    if (was && !active() && world_->on_switched_off) world_->on_switched_off(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->engine().component_added(ref);
}

void GameObject::remove(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    world_->note_removed(c);
}

void GameObject::missing_component(const char* type) const {
    world_->missing(std::string(type) + " on \"" + name_ + "\"");
}

} // namespace lm
