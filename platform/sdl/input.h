#pragma once
// SDL events turned into what the game reacts to: one pointer (left mouse button or a single
// finger, whichever touched first) in view coordinates, and a few keys. The arrow keys come
// through by name ("left", "right", "up", "down"), pressed and released, so a scene can bind
// them to its touch buttons.
#include <SDL.h>
#include <vector>

#include "platform/sdl/letterbox.h"

namespace lm::sdl {

struct PointerEvent {
    enum class Type { Down, Move, Up } type;
    float u, v; // 0..1 across the letterboxed view, v downwards; outside 0..1 on the bars
};

struct KeyEvent {
    bool down;
    const char* name;
};

struct InputFrame {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    bool back_released = false;
    bool quit = false;
    bool screenshot_requested = false;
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
    bool pointer_down() const { return source_ != Source::None; }

  private:
    enum class Source { None, Mouse, Finger };

    void press(Source source, float px, float py, InputFrame& frame);
    void move(Source source, float px, float py, InputFrame& frame);
    void release(Source source, float px, float py, InputFrame& frame);
    void key(const SDL_KeyboardEvent& key, InputFrame& frame);
    PixelPoint mouse_pixels(int x, int y) const;
    PixelPoint touch_pixels(float x, float y) const;

    InputGeometry geometry_;
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    ViewPoint last_; // where the pointer was last seen, for a press cut short by focus loss
    std::vector<const char*> keys_down_; // named keys held, let go when the window loses focus
};

} // namespace lm::sdl
