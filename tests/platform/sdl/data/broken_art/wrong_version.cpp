// An art library of another version of the game: its entry must never be called.
#include <cstdlib>

#include "platform/sdl/art_library.h"

extern "C" __attribute__((visibility("default"))) const std::uint32_t lm_art_version =
    lm::sdl::kArtLibraryVersion + 1;

extern "C" __attribute__((visibility("default"))) const lm::sdl::ArtLibrary* lm_art_library() {
    std::abort();
}
