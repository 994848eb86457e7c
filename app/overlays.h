#pragma once
// What a player's screen puts over the game, the same in the window and the browser page:
// the grown-up check before a web page opens and the ads. They see each touch first; what
// they take, the game never sees.
#include "engine/engine.h"
#include "engine/render/render_list.h"
#include "frontend/ad_overlay.h"
#include "frontend/ad_runtime.h"
#include "frontend/grown_up_check.h"

namespace lm::app {

class Overlays {
  public:
    enum class Phase { Down, Move, Up };

    // From here on a web page opens only after the check; `open` is the engine's opener as it
    // was, which the check calls once a grown-up has passed it.
    Overlays(Engine& engine, game::AdRuntime& ads);
    ~Overlays();
    Overlays(const Overlays&) = delete;
    Overlays& operator=(const Overlays&) = delete;

    // One pointer event at a world point: to the check, else to a shown ad, else the game.
    void pointer(Phase phase, Vec2 world);
    // The same, but only the first two: true when the check or an ad took the event, which
    // the game then must not see.
    bool take(Phase phase, Vec2 world);
    // The device's back key: closes the check if it is up, else goes to the game.
    void back();
    // Once a frame, before the game's frame: a finished hold opens its page.
    void update();
    // The scene, the ads and the check, back to front.
    void compose(RenderList& out);

  private:
    Engine& engine_;
    game::AdRuntime& ads_;
    game::GrownUpCheck check_;
    game::AdTouchRouter ad_touches_;
};

} // namespace lm::app
