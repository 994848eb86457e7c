#pragma once
// What one frame shows, flattened for a backend: the engine fills it, a backend draws it.
// Everything is in world units; the backend maps the camera's view onto its window.
#include <cstdint>
#include <string>
#include <vector>

namespace lm {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct ViewCamera {
    float center_x = 0, center_y = 0;
    float half_height = 3.75f; // world units from the centre to the top edge
    float aspect = 1.5f;       // width / height of the view
    friend bool operator==(const ViewCamera&, const ViewCamera&) = default;
};

// One sprite quad. The art is drawn into a box of size (width, height) whose pivot sits at
// (x, y); the box is rotated by rotation_deg about the pivot. Negative width or height mirror
// the art. Tiled sprites repeat their art every tile_width x tile_height inside the box.
struct DrawSprite {
    std::string art; // path of the SVG file, absolute or relative to the asset folder
    float x = 0, y = 0;
    float width = 1, height = 1;
    float pivot_x = 0.5f, pivot_y = 0.5f; // 0..1 from the art's left / bottom edge
    float rotation_deg = 0;
    Rgba color;
    bool tiled = false;
    float tile_width = 1, tile_height = 1;
    bool outline = false; // only the line around the art's shape, as a marker of a place
    // The shared material's texture offset, in fractions of one tile (the whole picture when
    // not tiled); the picture wraps around inside its box.
    float offset_x = 0, offset_y = 0;
    friend bool operator==(const DrawSprite&, const DrawSprite&) = default;
};

// One spark of a particle burst, drawn as a small soft star or dot.
struct DrawParticle {
    float x = 0, y = 0;
    float size = 0.1f; // diameter in world units
    float rotation_deg = 0;
    Rgba color;
    int shape = 0; // 0 dot, 1 star
};

// Items are already in drawing order: back to front.
struct DrawItem {
    enum class Kind : std::uint8_t { Sprite, Particle } kind = Kind::Sprite;
    DrawSprite sprite;
    DrawParticle particle;
    // The same thing from one frame to the next (its object and component); 0 for items that
    // have no such identity, such as sparks or overlays added by the game. A backend that keeps
    // its last frame paints again only what changed (engine/render/frame_changes.h).
    std::uint64_t id = 0;
};

// A band of the scene's ground, from its top (a world y) down to the next band's top: what the
// bars beside the picture carry on below the horizon (engine/render/bars.h).
struct GroundBand {
    float top = 0;
    Rgba colour;
    friend bool operator==(const GroundBand&, const GroundBand&) = default;
};

struct RenderList {
    Rgba sky_top{0.561f, 0.827f, 1.0f, 1.0f};    // #8FD3FF
    Rgba sky_bottom{0.839f, 0.945f, 1.0f, 1.0f}; // #D6F1FF
    ViewCamera camera;
    std::vector<GroundBand> ground; // top to bottom; none: the sky goes all the way down
    std::vector<DrawItem> items;
};

} // namespace lm
