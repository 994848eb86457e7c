#pragma once
// The press / drag / release frame that every stage's drag component runs around its own
// ordered table of placement rules.
//
// Press: for each matching rule (part name, and its flag if it has one): the hint arrow goes
//   over the drop zone, the part is lifted to sorting order 60, the arrow shows, "click" plays.
// Drag (every frame while held): the part follows the finger at the stage's dragging depth;
//   every rule is tested in order; a rule whose zone strictly contains the part's position
//   drops it: drag component and box collider go (at the end of the frame), the part takes its
//   slot and sorting order, the rule's effects start, the arrow hides, the stage's step runs,
//   the flag clears. Later rules are still tested, against the new position and flags.
// Release (only when not dropped): the part jumps back to its supply spot and the arrow
//   returns over it.
//
// Where a part goes is marked while it is being placed: when the drag component is added, the
// scene object "P outline" (P the part's name, when the scene has one) shows as a faint line
// around its shape; the part's drop hides it again. Scenes without that object are untouched.
#include "core/game_manager.h"
#include "core/script.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lm::game {

struct Zone {
    float min_x, min_y, max_x, max_y;
    bool contains(Vec3 p) const { return p.x > min_x && p.y > min_y && p.x < max_x && p.y < max_y; }
};

struct Effect {
    enum class Kind : std::uint8_t { None, Play, Show, Hide, Order } kind = Kind::None;
    std::string_view name;
    int order = 0;
};
// A sound cue or particle burst started by name.
constexpr Effect fx(std::string_view name) { return {Effect::Kind::Play, name, 0}; }
constexpr Effect show_fx(std::string_view name) { return {Effect::Kind::Show, name, 0}; }
constexpr Effect hide_fx(std::string_view name) { return {Effect::Kind::Hide, name, 0}; }
constexpr Effect order_fx(std::string_view name, int order) {
    return {Effect::Kind::Order, name, order};
}

// A rub replaces the drop: while the part is held inside the zone the coat grows more opaque,
// `per_second` of alpha for each second of rubbing (so it takes as long on every display), up
// to 1; the drag event after it is opaque completes the rub (the part keeps its collider and
// its place). The looped cue `sound` (none: silent) plays while the coat grows.
struct Rub {
    std::string_view coat;
    float per_second = 0;
    std::string_view sound;
};

// A point of the stage's (where a part waits, say) at depth z, as a rule's supply takes it.
constexpr Vec3 at_depth(Vec2 p, float z = 0) { return {p.x, p.y, z}; }

struct PlacementRule {
    std::string_view part;
    Flag flag = nullptr;                // must be true for the rule to apply; null: none
    std::optional<Vec2> arrow_on_press; // none: the press neither moves nor shows the arrow
    Zone zone{};
    Vec3 slot{};
    int order = 5;
    std::array<Effect, 8> effects{};
    std::string_view step;
    Vec3 supply{};
    std::optional<Vec2> arrow_on_release; // none: the release leaves the arrow hidden
    std::string_view parent_to;           // the part becomes a child of this object on a drop
    std::string_view adopt;               // this object becomes a child of the part on a drop
    bool adopt_keeps_local = false; // it keeps its own local position instead of its world one,
                                    // so the scene places it relative to the part
    std::optional<Rub> rub;
};

// A row of a table whose parts all come, one after another, to the same supply spot, and whose
// release points the arrow at the same place.
struct SupplyRow {
    std::string_view part;
    Vec2 press; // the arrow on press
    Zone zone;
    Vec3 slot;
    int order;
    std::array<Effect, 8> effects;
    std::string_view step;
};

// The placement rules of such a table, in its order.
template <std::size_t N>
std::array<PlacementRule, N> rules_from_one_supply(const SupplyRow (&rows)[N], Vec3 supply,
                                                   Vec2 arrow_on_release) {
    std::array<PlacementRule, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const SupplyRow& r = rows[i];
        out[i] = PlacementRule{.part = r.part,
                               .arrow_on_press = r.press,
                               .zone = r.zone,
                               .slot = r.slot,
                               .order = r.order,
                               .effects = r.effects,
                               .step = r.step,
                               .supply = supply,
                               .arrow_on_release = arrow_on_release};
    }
    return out;
}

// How the marker of a part's place is drawn: white, mostly see-through.
inline constexpr Color kOutlineColor{1, 1, 1, 0.75f};
// The marker of part P is the scene object named like this.
std::string outline_name(std::string_view part);

struct DragSettings {
    std::string_view controller;  // the object "SceneN" whose steps the drops call
    float depth = -2;             // z of a part while it is dragged
    std::optional<float> arrow_z; // the arrow's z, for the stage with a three-argument downArrow
};

class DragFrame : public Script {
  public:
    Vec3 offset; // from the finger to the part, kept from the press

    void awake() override;
    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;

    void downArrow(float pX, float pY);
    void downArrow(float pX, float pY, float pZ);

    // A drag component in a scene file: its object needs a collider, and a rule that places it.
    std::string content_problem(std::string_view object, bool has_collider) const override;

  protected:
    virtual std::span<const PlacementRule> rules() const = 0;
    virtual const DragSettings& settings() const = 0;

  private:
    void mark_place(bool shown) const;
    bool applies(const PlacementRule& r) const;
    void point_arrow(Vec2 at);
    void drop(const PlacementRule& r);
    bool rub(const PlacementRule& r); // whether the coat grew
    void rub_sound(std::string_view cue);

    std::string_view rub_sound_; // the rubbing cue playing now, if any
    void start_effects(const PlacementRule& r);
    void finish(const PlacementRule& r);
};

// A stage's drag component: `T` gives kType, kSettings and kRules.
template <class T> class DragComponent : public DragFrame {
  public:
    std::string_view type_name() const override { return T::kType; }

  protected:
    std::span<const PlacementRule> rules() const override { return T::kRules; }
    const DragSettings& settings() const override { return T::kSettings; }
};

} // namespace lm::game
