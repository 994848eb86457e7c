#pragma once
#include "engine/render/render_list.h"

namespace lm {

class Engine;

// The frame as it should look: every visible sprite, tiled sprite, plain renderer and playing
// particle burst, back to front (sorting order, then depth, then scene order).
void build_render_list(Engine& engine, RenderList& out);

} // namespace lm
