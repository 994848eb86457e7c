#include "platform/sdl/art_library.h"

#include "platform/program_place.h"
#include "platform/sdl/whole_io.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace lm::sdl {

namespace {

using Entry = const ArtLibrary* (*)();

bool inside(std::uint64_t offset, std::uint64_t bytes, std::uint64_t size) {
    return offset <= size && bytes <= size - offset;
}

// Whether the file is a whole shared library for this machine's word size: every part the
// loader maps lies inside the file. The loader itself trusts that, and a library cut short
// (a copy or an install that stopped) ends the process inside dlopen.
std::string why_not_whole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return path + ": " + std::strerror(errno);
    struct stat st {};
    ElfW(Ehdr) eh{};
    std::string why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path + ": not a file";
    } else if (!read_all(fd, &eh, sizeof eh, 0) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) {
        why = path + ": not a library";
    } else if (eh.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
               eh.e_type != ET_DYN || eh.e_phentsize != sizeof(ElfW(Phdr))) {
        why = path + ": not a library for this machine";
    } else {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        bool whole = eh.e_phnum > 0 &&
                     inside(eh.e_phoff, std::uint64_t{eh.e_phnum} * sizeof(ElfW(Phdr)), size) &&
                     (eh.e_shoff == 0 ||
                      inside(eh.e_shoff, std::uint64_t{eh.e_shnum} * eh.e_shentsize, size));
        for (unsigned i = 0; whole && i < eh.e_phnum; ++i) {
            ElfW(Phdr) ph{};
            whole = read_all(fd, &ph, sizeof ph,
                             static_cast<off_t>(eh.e_phoff + std::uint64_t{i} * sizeof ph)) &&
                    inside(ph.p_offset, ph.p_filesz, size);
        }
        if (!whole) why = path + ": the file is cut short or damaged";
    }
    ::close(fd);
    return why;
}

struct Loaded {
    const ArtLibrary* library = nullptr;
    std::string path;
};

Loaded load() {
    const std::string path = art_library_path();
    std::string why = path.empty() ? "liblm_art.so is not beside the program" : "";
    const ArtLibrary* library = path.empty() ? nullptr : load_art_library(path, why);
    if (!library) std::fprintf(stderr, "little-mason: no pictures can be drawn: %s\n", why.c_str());
    return {library, path};
}

std::once_flag started;
std::shared_future<Loaded> loaded;

} // namespace

const ArtLibrary* load_art_library(const std::string& path, std::string& why) {
    if (why = why_not_whole(path); !why.empty()) return nullptr;
    // Every symbol bound now: one the system's libraries lack fails here, said once, rather
    // than ending the game at the first picture drawn. Kept for the life of the process:
    // rasters and parsed documents point into it.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = ::dlerror();
        why = e ? e : path + ": cannot be loaded";
        return nullptr;
    }
    const auto* version = static_cast<const std::uint32_t*>(::dlsym(handle, "lm_art_version"));
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "lm_art_library"));
    const ArtLibrary* library = nullptr;
    if (!version || !entry) {
        why = path + ": not the art library";
    } else if (*version != kArtLibraryVersion) {
        why = path + ": art library version " + std::to_string(*version) + ", the game needs " +
              std::to_string(kArtLibraryVersion);
    } else if (!(library = entry())) {
        why = path + ": not the art library";
    }
    if (!library) ::dlclose(handle);
    return library;
}

// Beside the program, which is where the build puts it and where an install puts the window
// program (lib/little-mason/). Only there, never a place named from outside nor one compiled
// in, so a copied or installed game never loads another tree's.
std::string art_library_path() {
    const std::vector<std::filesystem::path> beside = places_beside(own_program(), "liblm_art.so");
    struct stat st {};
    if (beside.empty() || ::stat(beside.front().c_str(), &st) != 0) return {};
    return beside.front().string();
}

void start_loading_art_library() {
    std::call_once(started, [] { loaded = std::async(std::launch::async, load).share(); });
}

const ArtLibrary* art_library() {
    start_loading_art_library();
    return loaded.get().library;
}

std::optional<ArtDrawer> art_drawer() {
    start_loading_art_library();
    const Loaded& l = loaded.get();
    if (!l.library) return std::nullopt;
    ArtDrawer d{l.library->identity(), {l.path}};
    for (std::string& f : l.library->files())
        d.files.push_back(std::move(f));
    return d;
}

} // namespace lm::sdl
