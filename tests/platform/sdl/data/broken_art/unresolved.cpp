// An art library built against a function that none of the system's libraries has (as when
// it was built on a newer system): it must not load.
#include "platform/sdl/art_library.h"

extern "C" void lm_missing_from_every_library();

extern "C" __attribute__((visibility("default"))) const std::uint32_t lm_art_version =
    lm::sdl::kArtLibraryVersion;

extern "C" __attribute__((visibility("default"))) const lm::sdl::ArtLibrary* lm_art_library() {
    lm_missing_from_every_library();
    return nullptr;
}
