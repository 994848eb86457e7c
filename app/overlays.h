#pragma once
// What a player's screen puts over the game, the same in the window and the browser page:
// the grown-up check before a web page opens and the ads. They hear the engine's one finger
// before the scene does; what they take, the scene never sees.
#include "engine/engine.h"
#include "engine/render/render_list.h"
#include "frontend/ad_overlay.h"
#include "frontend/ad_runtime.h"
#include "frontend/grown_up_check.h"

namespace lm::app {

class Overlays {
  public:
    // From here on a web page opens only after the check; `open` is the engine's opener as it
    // was, which the check calls once a grown-up has passed it. The finger's events come
    // through the engine's pointer_claim.
    Overlays(Engine& engine, game::AdRuntime& ads);
    ~Overlays();
    Overlays(const Overlays&) = delete;
    Overlays& operator=(const Overlays&) = delete;

    // The device's back key: closes the check if it is up, else goes to the game.
    void back();
    // Once a frame, before the game's frame: a finished hold opens its page.
    void update();
    // The scene, the ads and the check, back to front.
    void compose(RenderList& out);

  private:
    // The finger's event to the check, else to a shown ad: true when one of them took it.
    bool take(Engine::PointerPhase phase, Vec2 world);

    Engine& engine_;
    game::AdRuntime& ads_;
    game::GrownUpCheck check_;
    game::AdTouchRouter ad_touches_;
};

} // namespace lm::app
