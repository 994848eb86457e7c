#pragma once
// A veil over the view behind a dialog that slides in: the object (a child of the dialog, with
// a plain renderer) stays over the whole view and darkens it as the dialog comes near the
// view's centre, and not at all while the dialog waits off screen.
#include "engine/core/component.h"

#include <string_view>

namespace lm::game {

class DimBehind final : public Component {
  public:
    static constexpr std::string_view kType = "DimBehind";
    std::string_view type_name() const override { return kType; }

    float alpha = 0.55f; // how dark once the dialog is in place
    float reach = 5.6f;  // how far from the centre the dialog starts to darken the view

    void configure(const FieldReader& f) override;
    void update() override;
    void start() override { update(); }
};

} // namespace lm::game
