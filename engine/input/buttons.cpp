/*
 * Turns pointer presses and releases into named steps called on a target object; pressed_ pairs
 * each release with an accepted press, so a release without one does nothing.
 */
#include "engine/input/buttons.h"

#include "engine/engine.h"

namespace lm {

void TouchButton::on_pointer_down() {
    pressed_ = false;
    if (!enabled) return;
    pressed_ = true;
    call(press_step);
}

void TouchButton::on_pointer_up() {
    const bool was_pressed = pressed_;
    pressed_ = false;
    if (!enabled || !was_pressed) return;
    call(release_step);
}

void TouchButton::call(const std::string& step) {
    if (step.empty()) return;
    GameObject& t = engine().find(target);
    // Tests for presence, not content: an argument that is set but empty is still passed.
    if (argument)
        engine().call_step(t, step, *argument);
    else
        engine().call_step(t, step);
}

void UiButton::on_pointer_up() {
    const bool was_pressed = pressed_;
    pressed_ = false;
    if (!interactable || !was_pressed) return;
    // A click: released over the button it was pressed on.
    if (engine().pick(engine().pointer()) != &object()) return;
    if (!click_step.empty()) engine().call_step(engine().find(target), click_step);
}

} // namespace lm
