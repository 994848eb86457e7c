/*
 * Runs a modal panel from two optional values: a stored address means the panel is up, and a
 * stored start time means its button is being held. Touches set or clear the start time, the
 * per-frame update compares it with the clock and hands the address to the opener, and drawing
 * turns it into a progress bar. Touch, update and draw must therefore be given times from the same
 * clock.
 */
#include "frontend/grown_up_check.h"

#include <algorithm>
#include <cmath>

namespace lm::game {

namespace {

// Layout, in world units from the view's centre.
struct Box {
    float x, y, w, h;
    bool contains(Vec2 p) const { return std::abs(p.x - x) <= w / 2 && std::abs(p.y - y) <= h / 2; }
};
constexpr Box kPanel{0, 0, 7.2f, 4.6f};
constexpr Box kHold{1.2f, -1.1f, 3.0f, 1.2f};
constexpr Box kBack{-2.0f, -1.1f, 2.4f, 1.2f};
constexpr Box kTrough{1.2f, -1.92f, 3.0f, 0.24f};

Box around(const Box& b, const ViewCamera& c) {
    return {b.x + c.center_x, b.y + c.center_y, b.w, b.h};
}

DrawItem quad(std::string art, const Box& b, Rgba color = {}) {
    DrawItem item;
    item.sprite.art = std::move(art);
    item.sprite.x = b.x;
    item.sprite.y = b.y;
    item.sprite.width = b.w;
    item.sprite.height = b.h;
    item.sprite.color = color;
    return item;
}

} // namespace

void GrownUpCheck::request(std::string url) {
    url_ = std::move(url);
    held_since_.reset();
}

bool GrownUpCheck::route(Phase phase, Vec2 world, const ViewCamera& camera, double now) {
    if (!up()) return false;
    // The layout is shifted by the camera here and in draw alike, so picture and touch area move
    // together.
    const bool on_hold = around(kHold, camera).contains(world);
    switch (phase) {
    case Phase::Down:
        if (around(kBack, camera).contains(world)) {
            back();
        } else if (on_hold) {
            held_since_ = now;
        }
        break;
    case Phase::Move:
        // Sliding back on does not resume the hold, since only Down sets the start time.
        if (!on_hold) held_since_.reset(); // the finger slid off: start again
        break;
    case Phase::Up:
        held_since_.reset();
        break;
    }
    return true;
}

bool GrownUpCheck::back() {
    if (!up()) return false;
    url_.reset();
    held_since_.reset();
    return true;
}

void GrownUpCheck::update(double now) {
    if (!up() || !held_since_ || now - *held_since_ < kHoldSeconds) return;
    // Copied out first because the reset destroys the stored string. The panel is already down
    // when the opener runs, so a request made from inside it is kept.
    const std::string url = *url_;
    url_.reset();
    held_since_.reset();
    if (open_) open_(url);
}

void GrownUpCheck::draw(RenderList& list, double now) const {
    if (!up()) return;
    const ViewCamera& c = list.camera;
    const Box view{c.center_x, c.center_y, 2 * c.half_height * c.aspect, 2 * c.half_height};
    list.items.push_back(quad("art/ui/dim.svg", view, {0.1f, 0.08f, 0.06f, 0.6f}));
    list.items.push_back(quad("art/ui/grown_up_panel.svg", around(kPanel, c)));
    list.items.push_back(quad("art/ui/back.svg", around(kBack, c)));
    list.items.push_back(quad("art/ui/hold.svg", around(kHold, c)));
    const Box trough = around(kTrough, c);
    list.items.push_back(quad("art/ui/hold_trough.svg", trough));
    if (held_since_) {
        const float done =
            static_cast<float>(std::clamp((now - *held_since_) / kHoldSeconds, 0.0, 1.0));
        if (done > 0) {
            Box fill = trough;
            fill.w = trough.w * done;
            // Keeps the left edge fixed while the fill grows: halfway through the hold, a 3-unit
            // trough centred on 1.2 gives a width of 1.5 and a centre of 0.45, so both start at
            // -0.3.
            fill.x = trough.x - trough.w / 2 + fill.w / 2;
            fill.h = trough.h * 0.7f;
            list.items.push_back(quad("art/ui/hold_fill.svg", fill));
        }
    }
}

} // namespace lm::game
