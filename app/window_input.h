#pragma once
// One frame of the window's pointer events and named keys handed to the engine: pointer events
// (view coordinates turned into world ones) unless `taken` claims them for something drawn over
// the game (a shown ad), then the keys. The back key is the window's own business.
#include "engine/engine.h"
#include "platform/sdl/input.h"

#include <functional>

namespace lm::app {

using PointerTaken = std::function<bool(sdl::PointerEvent::Type, Vec2 world)>;

inline void deliver_input(Engine& engine, const sdl::InputFrame& in,
                          const PointerTaken& taken = {}) {
    for (const auto& p : in.pointer) {
        const Vec2 w = engine.camera().view_to_world(p.u, p.v);
        if (taken && taken(p.type, w)) continue;
        switch (p.type) {
        case sdl::PointerEvent::Type::Down:
            engine.pointer_down(w);
            break;
        case sdl::PointerEvent::Type::Move:
            engine.pointer_move(w);
            break;
        case sdl::PointerEvent::Type::Up:
            engine.pointer_move(w);
            engine.pointer_up();
            break;
        }
    }
    for (const auto& k : in.keys) {
        if (k.down)
            engine.key_down(k.name);
        else
            engine.key_up(k.name);
    }
}

} // namespace lm::app
