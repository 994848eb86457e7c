#pragma once
// What the window shows of the offline SDK, on top of the scene: the banner strip along the
// bottom (or top) of the view, and the full-screen card of a shown interstitial or rewarded ad
// with its close button. Also where a press on them lands, so it goes to the ad and not to the
// game underneath.
#include "ads/offline_sdk.h"
#include "ads/overlay_state.h"
#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace lm::game {

inline constexpr float kBannerHeight = 0.62f; // world units; a phone's landscape banner
inline constexpr float kCloseSize = 1.1f;     // the card's close button: big enough for any finger
// Its centre, in from the view's top-right corner: on the card's top-right corner, well clear
// of the screen's edge where a phone's rounded corners and bezel would crowd it.
inline constexpr float kCloseInsetX = 1.8f, kCloseInsetY = 1.3f;

enum class OverlayHit { None, Banner, Card, Close };

// Appends the ad's sprites after the scene's items, so they are drawn in front of it.
void add_ad_overlay(const ads::OverlayState& state, RenderList& list);

// What a press at `world` touches. A card, while up, takes every press.
OverlayHit hit_ad_overlay(const ads::OverlayState& state, const ViewCamera& camera, Vec2 world);

// Sorts the window's touches: a press that lands on a shown ad goes to the ad (the card's
// close button closes it, the card or the banner is tapped), and so does the rest of that
// touch; anything else is the game's.
class AdTouchRouter {
  public:
    enum class Phase { Down, Move, Up };
    // True when the ad took the event: the game must not see it.
    bool route(Phase phase, Vec2 world, const ViewCamera& camera, ads::OfflineSdk& sdk);

  private:
    bool ad_touch_ = false;
};

} // namespace lm::game
