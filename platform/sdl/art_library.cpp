#include "platform/sdl/art_library.h"

#include "platform/program_place.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace lm::sdl {

namespace {

using Entry = const ArtLibrary* (*)();

// Where the library may be: beside the program, which is where the build puts it and where an
// install puts the window program (lib/little-mason/). Only there, never a place named from
// outside nor one compiled in, so a copied or installed game never loads another tree's.
std::vector<std::string> places() {
    std::vector<std::string> out;
    for (const std::filesystem::path& place : places_beside(own_program(), "liblm_art.so"))
        out.push_back(place.string());
    return out;
}

const ArtLibrary* load() {
    std::string why;
    for (const std::string& path : places()) {
        if (::access(path.c_str(), R_OK) != 0) continue;
        // Kept for the life of the process: rasters and parsed documents point into it.
        void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* e = ::dlerror();
            why = e ? e : path;
            continue;
        }
        if (const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "lm_art_library")))
            if (const ArtLibrary* library = entry()) return library;
        why = path + ": not the art library";
    }
    std::fprintf(stderr, "little-mason: no pictures can be drawn: %s\n",
                 why.empty() ? "liblm_art.so is not beside the program" : why.c_str());
    return nullptr;
}

std::once_flag started;
std::shared_future<const ArtLibrary*> loaded;

} // namespace

void start_loading_art_library() {
    std::call_once(started, [] { loaded = std::async(std::launch::async, load).share(); });
}

const ArtLibrary* art_library() {
    start_loading_art_library();
    return loaded.get();
}

} // namespace lm::sdl
