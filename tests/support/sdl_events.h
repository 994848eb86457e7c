#pragma once
// SDL events made up for the tests of the window's input: mouse, finger, key and window events,
// in window pixels and window fractions, or at a point of the world on a window the view fills.
#include "engine/core/math.h"

#include <SDL.h>

namespace lm::testing {

inline SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                              Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

inline SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// A finger at (x, y) as fractions of the window, 0..1 from the top left.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event window_event(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

// Where a world point is on a window the view fills, as fractions of its width and height.
inline float window_u(float world_x) { return (world_x + 5.625f) / 11.25f; }
inline float window_v(float world_y) { return (3.75f - world_y) / 7.5f; }

// The left button pressed or released, or the mouse moved (by `type`), at a world point on a
// `width` x `height` window the view fills.
inline SDL_Event mouse_at(Uint32 type, Vec2 world, int width, int height) {
    const int x = static_cast<int>(window_u(world.x) * width);
    const int y = static_cast<int>(window_v(world.y) * height);
    return type == SDL_MOUSEMOTION ? mouse_motion(x, y) : mouse_button(type, x, y);
}

inline SDL_Event finger_at(Uint32 type, SDL_FingerID id, Vec2 world) {
    return finger(type, id, window_u(world.x), window_v(world.y));
}

} // namespace lm::testing
