#pragma once
// Shared materials: every sprite that names the same material shows the same texture offset,
// the way renderers sharing one material do. A sprite's material is its own `material` name,
// else its picture's path, so pictures drawn from one file share one by default.
#include "engine/core/math.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lm {

class GameObject;

struct Material {
    // Shift of the main texture in fractions of it (one tile of a tiled sprite, else the
    // whole picture); it wraps around, so 0.25 draws the left quarter at the right edge.
    Vec2 main_texture_offset;
};

class Materials {
  public:
    // The material of that name, made with no offset on first use.
    Material& shared(std::string_view name);
    const Material* find(std::string_view name) const;

  private:
    std::map<std::string, Material, std::less<>> by_name_;
};

// The shared material of the object's sprite, tiled sprite or plain renderer ("" if none).
std::string_view material_of(const GameObject& obj);

} // namespace lm
