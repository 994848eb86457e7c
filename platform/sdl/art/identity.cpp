// What this library draws with, for the names of the pictures kept on disk: a picture drawn by
// another build of it, or another librsvg or cairo, may differ, so it must not be shown.
#include <cairo.h>
#include <dlfcn.h>
#include <elf.h>
#include <librsvg/rsvg.h>
#include <link.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/art/art_parts.h"

namespace lm::sdl::art {

namespace {

// The GNU build id of the object that holds `address`, in hex; empty when it has none.
std::string build_id_of(const void* address) {
    struct Search {
        ElfW(Addr) address;
        std::string id;
    } search{reinterpret_cast<ElfW(Addr)>(address), {}};
    // Walks the loaded objects until the callback returns non-zero: 0 moves on to the next object,
    // 1 ends the walk, with the id found or still empty.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum && !holds; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
                // Only mapped segments count, and the end is exclusive, so an address just past
                // one object is not taken as its own.
                holds =
                    ph.p_type == PT_LOAD && s.address >= start && s.address < start + ph.p_memsz;
            }
            if (!holds) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, p, sizeof note);
                    const char* name = p + sizeof note;
                    // Name and contents are each padded to 4 bytes: a size of 5 takes 8, while 4
                    // and 20 stay as they are.
                    const char* desc = name + ((note.n_namesz + 3) & ~3u);
                    p = desc + ((note.n_descsz + 3) & ~3u);
                    // The sizes come from the note itself, so this check must come before name or
                    // desc is read.
                    if (p > end) break;
                    // The length of 4 counts the closing NUL of "GNU", which the memcmp compares
                    // too.
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0) {
                        char hex[3];
                        for (ElfW(Word) b = 0; b < note.n_descsz; ++b) {
                            std::snprintf(hex, sizeof hex, "%02x",
                                          static_cast<unsigned char>(desc[b]));
                            s.id += hex;
                        }
                        return 1;
                    }
                }
            }
            return 1;
        },
        &search);
    return search.id;
}

std::string file_of(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "";
}

} // namespace

std::string identity() {
    // It must be static: a plain local would live on the stack, outside every segment of this
    // library, and no build id would be found.
    static const int here = 0; // any address inside this library
    const std::string build = build_id_of(&here);
    char text[160];
    // The versions are asked of the librsvg and cairo actually loaded, not taken from the headers,
    // so upgrading either changes the text without a rebuild. A 20-byte build id takes 40 digits
    // here.
    std::snprintf(text, sizeof text, "art %s librsvg %u.%u.%u cairo %s",
                  build.empty() ? "?" : build.c_str(), rsvg_major_version, rsvg_minor_version,
                  rsvg_micro_version, cairo_version_string());
    return text;
}

// librsvg's file comes before cairo's, but one that cannot be found is left out, so a place in the
// list does not tell which it is.
std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const void* in : {reinterpret_cast<const void*>(&rsvg_handle_new_from_data),
                           reinterpret_cast<const void*>(&cairo_create)})
        if (std::string f = file_of(in); !f.empty()) out.push_back(std::move(f));
    return out;
}

} // namespace lm::sdl::art
