#pragma once
// One item of a frame as the window will paint it: which raster, where and how, and the
// pixels it may touch. Two frames' plans of an item compare equal exactly when they leave the
// same pixels, which is what lets a kept frame be painted again only where plans changed.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/art_box.h"
#include "engine/render/render_list.h"
#include "engine/render/view.h"
#include "platform/sdl/paint.h"

namespace lm::sdl {

class RasterCache;
class SparkRasters;

struct Plan {
    enum class Kind : std::uint8_t { None, At, Mapped, Shifted };
    Kind kind = Kind::None;
    // Held, so a plan kept from an earlier frame (to compare with, or in the backdrop) never
    // points at a raster the cache has let go.
    std::shared_ptr<const Raster> raster;
    int x = 0, y = 0; // At: the raster's top-left corner
    Mapping map;      // Mapped and Shifted: the whole box
    Tint tint;
    float offset_x = 0, offset_y = 0, unit_w = 0, unit_h = 0; // Shifted
    // Shifted upright at the raster's own size: the picture moves in whole pixels, by these
    // (the offsets are then 0, so that offsets giving the same pixels give the same plan).
    bool whole_pixels = false;
    int shift_x = 0, shift_y = 0;
    PixelBox footprint;

    // The same paint (its footprint follows from the rest).
    friend bool operator==(const Plan&, const Plan&) = default;
};

// The upright boxes of the list's sprites, for RasterCache::prepare.
std::vector<std::pair<std::string, ArtBox>> wanted_art(const RenderList& list,
                                                       const ViewTransform& t);

// Nothing (Kind::None) where the item does not show.
Plan plan_sprite(const DrawSprite& s, const ViewTransform& t, RasterCache& cache);
Plan plan_particle(const DrawParticle& d, const ViewTransform& t, SparkRasters& sparks,
                   RasterCache& cache);

// Paints the plan into `target`, inside `clip`.
void run_plan(const Plan& plan, const Frame& target, const PixelBox& clip);

} // namespace lm::sdl
