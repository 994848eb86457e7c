/*
 * Turns the offline SDK's overlay state into sprites over the scene and into a decision about who
 * gets a touch. Drawing and hit testing share the same camera-based rectangle helpers, so a press
 * is matched against what is on screen. The router tests for a hit only when a finger goes down
 * and remembers the answer until it lifts.
 */
#include "frontend/ad_overlay.h"

#include <cmath>

namespace lm::game {

namespace {

struct Rect {
    float x0, y0, x1, y1;
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Rect view_rect(const ViewCamera& c) {
    const float hw = c.half_height * c.aspect;
    return {c.center_x - hw, c.center_y - c.half_height, c.center_x + hw,
            c.center_y + c.half_height};
}

// Starts from the whole view and moves one edge: with a view from y -5 to 5, the bottom strip
// spans -5 to -4.38 and the top one 4.38 to 5.
Rect banner_rect(const ads::OverlayState& s, const ViewCamera& c) {
    Rect v = view_rect(c);
    if (s.banner_position == ads::BannerPosition::Top)
        v.y0 = v.y1 - kBannerHeight;
    else
        v.y1 = v.y0 + kBannerHeight;
    return v;
}

Vec2 close_centre(const ViewCamera& c) {
    const Rect v = view_rect(c);
    return {v.x1 - kCloseInsetX, v.y1 - kCloseInsetY};
}

DrawItem quad(std::string art, const Rect& r) {
    DrawItem item;
    item.sprite.art = std::move(art);
    item.sprite.x = (r.x0 + r.x1) / 2;
    item.sprite.y = (r.y0 + r.y1) / 2;
    item.sprite.width = r.x1 - r.x0;
    item.sprite.height = r.y1 - r.y0;
    return item;
}

} // namespace

void add_ad_overlay(const ads::OverlayState& state, RenderList& list) {
    if (state.banner_visible)
        list.items.push_back(quad("art/ads/banner.svg", banner_rect(state, list.camera)));
    if (!state.showing) return;
    const bool rewarded = *state.showing == ads::AdKind::Rewarded;
    list.items.push_back(quad(rewarded ? "art/ads/rewarded.svg" : "art/ads/interstitial.svg",
                              view_rect(list.camera)));
    const Vec2 c = close_centre(list.camera);
    const float h = kCloseSize / 2;
    list.items.push_back(quad("art/ads/close.svg", {c.x - h, c.y - h, c.x + h, c.y + h}));
}

OverlayHit hit_ad_overlay(const ads::OverlayState& state, const ViewCamera& camera, Vec2 world) {
    if (state.showing) {
        // A little more than the picture, so a small finger that lands beside it still counts.
        const Vec2 c = close_centre(camera);
        // Measured from the centre: 1.1 * 0.65 = 0.715 units each way, against 0.55 for the drawn
        // button.
        const float reach = kCloseSize * 0.65f;
        if (std::abs(world.x - c.x) <= reach && std::abs(world.y - c.y) <= reach)
            return OverlayHit::Close;
        return OverlayHit::Card;
    }
    if (state.banner_visible && banner_rect(state, camera).contains(world))
        return OverlayHit::Banner;
    return OverlayHit::None;
}

bool AdTouchRouter::route(Phase phase, Vec2 world, const ViewCamera& camera, ads::OfflineSdk& sdk) {
    if (phase != Phase::Down) {
        // The answer is saved before Up clears the flag, so the release that ends an ad's touch is
        // still kept from the game.
        const bool ours = ad_touch_;
        if (phase == Phase::Up) ad_touch_ = false;
        return ours;
    }
    switch (hit_ad_overlay(sdk.overlay(), camera, world)) {
    case OverlayHit::None:
        ad_touch_ = false;
        return false;
    case OverlayHit::Close:
        sdk.close_showing();
        break;
    case OverlayHit::Card:
        sdk.tap_showing();
        break;
    case OverlayHit::Banner:
        sdk.tap_banner();
        break;
    }
    // Set even for Close: the card may be gone by the time the finger lifts, and this flag alone
    // claims that release.
    ad_touch_ = true;
    return true;
}

} // namespace lm::game
