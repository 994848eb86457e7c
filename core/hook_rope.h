#pragma once
// A crane hook's rope and trolley. The component sits on the rope, a child of the hook whose
// sprite is one unit tall with its pivot at the bottom. Every frame the trolley (also a child of
// the hook, so it follows it sideways) is put back on the rail's height, and the rope is
// stretched from the hook up to the trolley: it shortens and lengthens as the hook moves.
#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace lm::game {

class HookRope final : public Component {
  public:
    static constexpr std::string_view kType = "HookRope";
    std::string_view type_name() const override { return kType; }

    std::string trolley; // runs on the rail above the hook
    std::string rail;    // the part of the crane the rail belongs to
    float height = 0;    // the rail's height above that part's position
    float drop = 0;      // from the rail down to where the rope leaves the trolley

    void configure(const FieldReader& fields) override;
    void start() override { hang(); }
    void update() override { hang(); }

  private:
    void hang();
};

} // namespace lm::game
