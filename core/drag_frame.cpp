/*
 * Moves a pressed part with the pointer and settles it once it reaches the zone of a placement
 * rule. The press records the grab offset. Each drag event moves the part, then tests the rules: a
 * plain rule drops it into its slot, a rubbing rule raises a coat's opacity until it is full.
 * Either ending removes this component, runs the rule's effects and the controller's step, then
 * clears the rule's GameManager flag. Release sends the part back to its supply position.
 */
#include "core/drag_frame.h"

#include "core/effects.h"
#include "core/hint_arrow.h"
#include "engine/sprite/sprite.h"

#include <algorithm>

namespace lm::game {

std::string outline_name(std::string_view part) { return std::string(part) + " outline"; }

void DragFrame::awake() { mark_place(true); }

std::string DragFrame::content_problem(std::string_view object, bool has_collider) const {
    if (std::string missing = needs_a_collider(has_collider); !missing.empty()) return missing;
    // Matches by name only and ignores the flags, which change during play. An empty result means
    // no problem.
    for (const PlacementRule& r : rules())
        if (r.part == object) return "";
    return "no rule of " + std::string(type_name()) + " places \"" + std::string(object) + "\"";
}

// A scene that marks no places has no such object; that is not a fault.
void DragFrame::mark_place(bool shown) const {
    GameObject* marker = engine().try_find(outline_name(object().name()));
    if (!marker) return;
    Sprite* sprite = marker->get<Sprite>();
    if (!sprite) return;
    sprite->outline = shown;
    sprite->color = shown ? kOutlineColor : kHidden;
}

// A rule with no flag applies whenever the part's name matches; otherwise its flag must be set at
// this moment.
bool DragFrame::applies(const PlacementRule& r) const {
    return r.part == object().name() && (!r.flag || GameManager::Instance().*r.flag);
}

void DragFrame::downArrow(float pX, float pY) { down_arrow(engine(), pX, pY); }
void DragFrame::downArrow(float pX, float pY, float pZ) { down_arrow(engine(), pX, pY, pZ); }

void DragFrame::point_arrow(Vec2 at) {
    if (settings().arrow_z)
        downArrow(at.x, at.y, *settings().arrow_z);
    else
        downArrow(at.x, at.y);
}

void DragFrame::on_pointer_down() {
    // Keeps the grab point under the pointer: with the part at x 5 and the pointer at 4 the offset
    // is 1, so moving the pointer to 7 puts the part at 8.
    offset = object().position() - pointer_world(engine());
    log("yeshh");
    for (const PlacementRule& r : rules()) {
        if (!applies(r)) continue;
        if (r.arrow_on_press) point_arrow(*r.arrow_on_press);
        object().require<Sprite>().order = 60;
        if (r.arrow_on_press) set_color("Arrow", kWhite);
        play("click");
    }
}

void DragFrame::on_pointer_drag() {
    const Vec3 p = pointer_world(engine()) + offset;
    object().set_position({p.x, p.y, settings().depth});
    std::string_view rubbing;
    for (const PlacementRule& r : rules()) {
        // Flags as the steps of earlier drops in this event left them.
        if (!applies(r) || !r.zone.contains(object().position())) continue;
        if (!r.rub)
            drop(r);
        else if (rub(r))
            rubbing = r.rub->sound;
    }
    rub_sound(rubbing);
}

void DragFrame::start_effects(const PlacementRule& r) {
    for (const Effect& e : r.effects) {
        switch (e.kind) {
        case Effect::Kind::None:
            break;
        case Effect::Kind::Play:
            play(e.name);
            break;
        case Effect::Kind::Show:
            show(e.name);
            break;
        case Effect::Kind::Hide:
            hide(e.name);
            break;
        case Effect::Kind::Order:
            set_order(e.name, e.order);
            break;
        }
    }
}

// The step runs with the flag still set. Clearing comes last, so it also overrides a step that
// sets the same flag.
void DragFrame::finish(const PlacementRule& r) {
    engine().call_step(obj(settings().controller), r.step);
    if (r.flag) GameManager::Instance().*r.flag = false;
}

void DragFrame::drop(const PlacementRule& r) {
    GameObject& part = object();
    part.remove(*this);
    if (auto* col = part.get<BoxCollider>()) part.remove(*col);
    // Parent first, position later: the slot is local, so it must be read against the new parent.
    if (!r.parent_to.empty()) part.set_parent(&obj(r.parent_to));
    if (!r.adopt.empty()) obj(r.adopt).set_parent(&part, !r.adopt_keeps_local);
    part.set_local_position(r.slot);
    part.require<Sprite>().order = r.order;
    mark_place(false);
    start_effects(r);
    hide_arrow(engine());
    finish(r);
}

bool DragFrame::rub(const PlacementRule& r) {
    log("in req");
    Sprite& coat = obj(r.rub->coat).require<Sprite>();
    const float alpha = coat.color.a;
    if (alpha < 1) {
        // Growth is per drag event, scaled by the frame time. At alpha 0.9, a rate of 2 per second
        // and a 0.1 s frame, the sum 1.1 is capped to 1; the next event in the zone then finishes
        // the rule.
        const float grown = r.rub->per_second * static_cast<float>(engine().delta_time());
        coat.color = {1, 1, 1, std::min(1.0f, alpha + grown)};
        return true;
    }
    rub_sound({});
    object().remove(*this);
    start_effects(r);
    finish(r);
    return false;
}

// The rubbing is heard while the coat grows: from the first event that grows it until one that
// does not (the trowel lifted, moved off, or the coat done).
void DragFrame::rub_sound(std::string_view cue) {
    // Repeating the current cue changes nothing, so the sound is not restarted at every drag
    // event.
    if (cue == rub_sound_) return;
    if (!rub_sound_.empty()) stop(rub_sound_);
    rub_sound_ = cue;
    if (!cue.empty()) play(cue);
}

void DragFrame::on_pointer_up() {
    rub_sound({});
    engine().set_cursor_visible(true);
    for (const PlacementRule& r : rules()) {
        if (!applies(r)) continue;
        object().set_local_position(r.supply);
        // Hidden before the release arrow is placed, or that new arrow would vanish too.
        hide_arrow(engine());
        if (r.arrow_on_release) point_arrow(*r.arrow_on_release);
    }
}

} // namespace lm::game
