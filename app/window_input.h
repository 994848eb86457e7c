#pragma once
// One frame of the window's pointer events and named keys handed to the engine: pointer events
// (view coordinates turned into world ones, each with its pointer's id; the engine picks the one
// finger it follows and ignores the bars), then the keys, then a lost focus. What is drawn over
// the game hears the finger through the engine. The back key is the window's own business.
#include "engine/engine.h"
#include "platform/sdl/input.h"

namespace lm::app {

inline void deliver_input(Engine& engine, const sdl::InputFrame& in) {
    for (const auto& p : in.pointer) {
        const Vec2 w = engine.camera().view_to_world(p.u, p.v);
        switch (p.type) {
        case sdl::PointerEvent::Type::Down:
            engine.pointer_down(w, p.id);
            break;
        case sdl::PointerEvent::Type::Move:
            engine.pointer_move(w, p.id);
            break;
        case sdl::PointerEvent::Type::Up:
            engine.pointer_move(w, p.id);
            engine.pointer_up(p.id);
            break;
        }
    }
    for (const auto& k : in.keys) {
        if (k.down)
            engine.key_down(k.name);
        else
            engine.key_up(k.name);
    }
    if (in.focus_lost) engine.input_lost();
}

} // namespace lm::app
