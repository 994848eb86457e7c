#pragma once
// The sprite toolkit: sprites with colour and sorting order, switched by name within their
// collection; tiled sprites sized in code; plain renderers with a drawn size; colliders.
#include "engine/content/sprite_collection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string>
#include <string_view>

namespace lm {

class BoxCollider final : public Component {
  public:
    static constexpr std::string_view kType = "BoxCollider2D";
    std::string_view type_name() const override { return kType; }

    Box box;
    bool trigger = false;
    bool enabled = true;

    // The point (world units) lies inside the collider's box, as the object shows it now.
    bool contains(Vec3 world_point) const;
    // The collider's corners in world space, for trigger overlap tests (an AABB).
    void world_bounds(Vec2& min, Vec2& max) const;
};

class Sprite : public Component {
  public:
    static constexpr std::string_view kType = "Sprite";
    std::string_view type_name() const override { return kType; }

    Sprite(const SpriteCollection* collection, const SpriteDef* def)
        : collection_(collection), def_(def) {}

    Color color = kWhite;
    int order = 0;
    // Drawn as the line around its picture's shape only: the faint marker of where a part goes.
    bool outline = false;
    std::string material; // shared material; empty: the picture's own (its art path)

    std::string_view material_name() const {
        return !material.empty() ? std::string_view(material)
               : def_            ? std::string_view(def_->art)
                                 : std::string_view();
    }
    const SpriteDef* def() const { return def_; }
    const SpriteCollection* collection() const { return collection_; }
    std::string_view sprite_name() const { return def_ ? std::string_view(def_->name) : ""; }

    // Switches to another sprite of the same collection. When that sprite carries collider
    // data and the object has lost its box collider, a new one is made from it.
    // Throws a Fault when the collection has no such sprite.
    void set_sprite(std::string_view name);

  private:
    const SpriteCollection* collection_;
    const SpriteDef* def_;
};

// A sprite whose picture repeats over dimensions set in code (collection pixels).
class TiledSprite final : public Sprite {
  public:
    static constexpr std::string_view kType = "TiledSprite";
    std::string_view type_name() const override { return kType; }
    using Sprite::Sprite;

    Vec2 dimensions{100, 100};
};

// A plain sprite renderer: one picture drawn at a size set in code (world units).
class SpriteRenderer final : public Component {
  public:
    static constexpr std::string_view kType = "SpriteRenderer";
    std::string_view type_name() const override { return kType; }

    std::string art;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Color color = kWhite;
    int order = 0;
    std::string material; // shared material; empty: the picture's own (its art path)

    std::string_view material_name() const { return material.empty() ? art : material; }
};

// The sorting order an object is drawn and picked at (0 when it shows nothing).
int sorting_order_of(const class GameObject& obj);

} // namespace lm
