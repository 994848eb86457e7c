#pragma once
// The check that stands between the game and a web page outside it: a panel over the view that
// a small child does not get past by tapping. Holding its green button for kHoldSeconds opens
// the address; "Back" (or the device's back key) closes it and opens nothing. While it is up it
// takes every touch, so the game underneath sees none. Only a window has it: a headless run
// opens nothing and shows nothing.
#include "engine/core/math.h"
#include "engine/render/render_list.h"

#include <functional>
#include <optional>
#include <string>

namespace lm::game {

class GrownUpCheck {
  public:
    static constexpr double kHoldSeconds = 3;
    enum class Phase { Down, Move, Up };
    using Opener = std::function<void(const std::string& url)>;

    explicit GrownUpCheck(Opener open) : open_(std::move(open)) {}

    // Puts the panel up for this address; a second request while it is up only replaces the
    // address (the hold starts again).
    void request(std::string url);
    bool up() const { return url_.has_value(); }

    // A touch at `world` (seconds of `now` on any steady clock). True when the panel took it.
    bool route(Phase phase, Vec2 world, const ViewCamera& camera, double now);
    // The device's back key: closes the panel. True when there was one to close.
    bool back();
    // Once a frame: a hold that has lasted kHoldSeconds opens the address and closes the panel.
    void update(double now);

    // The dimmed view, the panel, its buttons and how far the hold has come, after the scene.
    void draw(RenderList& list, double now) const;

  private:
    Opener open_;
    std::optional<std::string> url_;
    std::optional<double> held_since_; // the hold button is being held
};

} // namespace lm::game
