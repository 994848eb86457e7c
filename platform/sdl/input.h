#pragma once
// SDL events turned into what the game reacts to: every pointer (the left mouse button and
// each finger, told apart by `id`) in view coordinates, and a few keys. Which pointer the game
// follows is the engine's rule, not this translator's. The arrow keys come through by name
// ("left", "right", "up", "down"), pressed and released, so a scene can bind them to its touch
// buttons.
#include <SDL.h>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/view.h"

namespace lm::sdl {

struct PointerEvent {
    enum class Type { Down, Move, Up } type;
    float u, v;      // 0..1 across the letterboxed view, v downwards; outside 0..1 on the bars
    std::int64_t id; // the finger's own number, or kMouse
};

// The mouse's pointer id: the lowest number, which no finger is given.
inline constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();

struct KeyEvent {
    bool down;
    const char* name;
};

struct InputFrame {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    bool back_released = false;
    bool focus_lost = false; // held keys and pointers will not report their release
    bool quit = false;
    bool screenshot_requested = false;
    bool fullscreen_toggled = false; // F11 or Alt+Enter
};

// Mouse positions come in window coordinates, touches as 0..1 of the window, and the view in
// output pixels; these differ on high-density screens.
struct InputGeometry {
    int window_w = 1, window_h = 1;
    int pixel_w = 1, pixel_h = 1;
    ViewRect view;
};

class InputTranslator {
  public:
    void set_geometry(const InputGeometry& geometry) { geometry_ = geometry; }
    void handle(const SDL_Event& event, InputFrame& frame);

  private:
    void pointer(PointerEvent::Type type, std::int64_t id, float px, float py,
                 InputFrame& frame) const;
    void key(const SDL_KeyboardEvent& key, InputFrame& frame) const;
    PixelPoint mouse_pixels(int x, int y) const;
    PixelPoint touch_pixels(float x, float y) const;

    InputGeometry geometry_;
};

} // namespace lm::sdl
