/*
 * Hands the drawing to the art library; without one, or for a size of zero or less, the picture is
 * a default Image.
 */
#include "platform/sdl/particle_art.h"

#include "platform/sdl/art_library.h"

namespace lm::sdl {

Image make_particle_image(ParticleShape shape, int size, float angle_cw_deg) {
    const ArtLibrary* library = art_library();
    return library && size > 0 ? library->particle(shape, size, angle_cw_deg) : Image{};
}

} // namespace lm::sdl
