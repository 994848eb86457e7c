#pragma once
// Buttons bound to steps by name. A disabled button ignores presses (and releases).
#include "engine/core/component.h"

#include <optional>
#include <string>
#include <string_view>

namespace lm {

// A touch button: its press (and for some buttons its release) calls a step on a target. A
// key bound to it (by the key's name, such as "left") presses and releases it the same way.
class TouchButton final : public Component {
  public:
    static constexpr std::string_view kType = "TouchButton";
    std::string_view type_name() const override { return kType; }

    std::string target; // object whose components receive the steps
    std::string press_step;
    std::string release_step;
    // A binding may pass one string to its steps (SoundPlaying "tsk"); none calls them bare.
    std::optional<std::string> argument;
    std::string key; // empty: no key
    bool enabled = true;

    void on_pointer_down() override;
    void on_pointer_up() override;

  private:
    void call(const std::string& step);
    bool pressed_ = false;
};

// A standard user-interface button: a click (press and release on it) calls its step.
class UiButton final : public Component {
  public:
    static constexpr std::string_view kType = "Button";
    std::string_view type_name() const override { return kType; }

    std::string target;
    std::string click_step;
    bool interactable = true;

    void on_pointer_down() override { pressed_ = interactable; }
    void on_pointer_up() override;

  private:
    bool pressed_ = false;
};

} // namespace lm
