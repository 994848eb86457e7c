/*
 * Saves finished rasters as files and maps them back in on a later run. digest() turns the SVG's
 * bytes and the sizes into a file name; load() opens that file, checks its header against the
 * request and the file's real length, copies out the run tables and leaves the pixels in the
 * mapping. save() writes the same layout under a temporary name and renames it into place, and
 * trim() then brings the folder back under its limit. Failures are silent: the caller just gets no
 * raster, or nothing is kept.
 */
#include "platform/sdl/raster_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace lm::sdl {

namespace {

// Written and read by the same build on the same machine: the layout of a run and the byte
// order are the machine's own, and a change of either changes the magic.
constexpr char kMagic[8] = {'L', 'M', 'R', 'A',
                            'S', 'T', '1', static_cast<char>(sizeof(Raster::Run))};
constexpr std::size_t kPage = 4096;
// Bounds what save() writes and what load() accepts, the run count read from a header included.
constexpr std::uint64_t kLargestFile = 256ull << 20;

struct Header {
    char magic[8];
    std::uint32_t width, height;
    std::uint64_t digest;
    std::uint64_t runs;      // how many
    std::uint64_t pixels_at; // offset, a whole page
    std::uint64_t file_bytes;
};

// The next multiple of kPage, a multiple itself unchanged: 4096 stays 4096, 4097 gives 8192.
std::uint64_t round_up(std::uint64_t v) { return (v + kPage - 1) / kPage * kPage; }

// Where the pixels start, after the header, the row offsets and the runs.
std::uint64_t pixels_offset(std::uint64_t height, std::uint64_t runs) {
    // One row offset more than there are rows. For 100 rows and no runs: 48 + 101 * 4 = 452 bytes,
    // so the pixels start at 4096. load() and save() both use this sum, so they agree on the
    // layout.
    return round_up(sizeof(Header) + (height + 1) * sizeof(std::uint32_t) +
                    runs * sizeof(Raster::Run));
}

bool write_all(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // error or a count of zero ends it.
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

RasterStore::RasterStore(std::string folder, std::uintmax_t most_bytes)
    : folder_(std::move(folder)), most_bytes_(most_bytes) {}

std::string RasterStore::default_folder() {
    // A value that is not an absolute path counts as unset, so the folder never depends on the
    // working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/little-mason/art";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/little-mason/art";
    return {};
}

std::uint64_t RasterStore::digest(std::string_view svg, int width, int height, int tile_w16,
                                  int tile_h16) {
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    // With the magic in the hash, a new layout also gives new names, and files of the old one are
    // no longer looked up.
    mix(kMagic, sizeof kMagic);
    for (const int v : {width, height, tile_w16, tile_h16})
        mix(&v, sizeof v);
    mix(svg.data(), svg.size());
    return h;
}

bool RasterStore::holds_any() const {
    if (!enabled()) return false;
    std::error_code ec;
    // A folder that can't be opened gives the end iterator at once, and the answer is false.
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".raster") return true;
    return false;
}

std::string RasterStore::path_of(std::uint64_t digest) const {
    char name[32];
    // Padded to 16 hex digits: digest 255 gives 00000000000000ff.raster, 23 characters and the
    // closing zero.
    std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(digest));
    return folder_ + "/" + name;
}

std::optional<Raster> RasterStore::load(std::uint64_t digest, int width, int height) const {
    if (!enabled() || width <= 0 || height <= 0) return std::nullopt;
    const int fd = ::open(path_of(digest).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    Header h{};
    // Each test guards the next: the header is read only from a regular file long enough to hold
    // one. If any fails, `fits` is false and nothing is mapped.
    const bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          static_cast<std::uint64_t>(st.st_size) >= sizeof h &&
                          static_cast<std::uint64_t>(st.st_size) <= kLargestFile &&
                          ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The run count is bounded before pixels_offset() multiplies it, so that sum can't overflow. A
    // 10 x 100 picture without runs must have its pixels at 4096 and be 4096 + 4000 = 8096 bytes
    // long, in the header and on disk alike.
    const bool fits = readable && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
                      h.digest == digest && h.width == static_cast<std::uint32_t>(width) &&
                      h.height == static_cast<std::uint32_t>(height) && h.runs <= kLargestFile &&
                      h.pixels_at == pixels_offset(h.height, h.runs) &&
                      h.file_bytes == h.pixels_at + pixels * 4 &&
                      h.file_bytes == static_cast<std::uint64_t>(st.st_size);
    // The mapping outlives the descriptor, which is closed right after whether or not this worked.
    void* map = fits ? ::mmap(nullptr, h.file_bytes, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) return std::nullopt;
    const auto* base = static_cast<const char*>(map);
    std::vector<std::uint32_t> row_runs(static_cast<std::size_t>(height) + 1);
    std::memcpy(row_runs.data(), base + sizeof h, row_runs.size() * sizeof(std::uint32_t));
    std::vector<Raster::Run> runs(h.runs);
    if (!runs.empty()) // a picture that is all clear has none
        std::memcpy(runs.data(), base + sizeof h + row_runs.size() * sizeof(std::uint32_t),
                    runs.size() * sizeof(Raster::Run));
    // The pixels are not copied: the pointer goes into the mapping, and its deleter carries the
    // start and length of the whole mapping, not just of the pixels. The page-sized offset keeps
    // the cast aligned.
    PixelPtr px(reinterpret_cast<const std::uint32_t*>(base + h.pixels_at),
                PixelFree{map, h.file_bytes});
    Raster r =
        Raster::with_runs(width, height, std::move(px), std::move(runs), std::move(row_runs));
    if (r.empty()) return std::nullopt; // the mapping went with the pixels
    return r;
}

void RasterStore::save(std::uint64_t digest, const Raster& raster) const {
    if (!enabled() || raster.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return;
    // Rasters are saved from several threads at once, and other processes may share the folder:
    // the process id and this counter keep their temporary names apart. Such a name ends in the
    // counter, not in .raster, so holds_any() and trim() pass it over.
    static std::atomic<unsigned> serial{0};
    const std::string final_path = path_of(digest);
    const std::string temp = final_path + ".part." + std::to_string(::getpid()) + "." +
                             std::to_string(serial.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const auto& row_runs = raster.row_runs();
    const auto& runs = raster.runs();
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(raster.width());
    h.height = static_cast<std::uint32_t>(raster.height());
    h.digest = digest;
    h.runs = runs.size();
    h.pixels_at = pixels_offset(h.height, h.runs);
    const std::uint64_t pixel_bytes = static_cast<std::uint64_t>(h.width) * h.height * 4;
    h.file_bytes = h.pixels_at + pixel_bytes;
    const std::uint64_t head =
        sizeof h + row_runs.size() * sizeof(std::uint32_t) + runs.size() * sizeof(Raster::Run);
    // Zeros up to the page where the pixels start: 452 bytes of head need 3644.
    const std::vector<char> pad(static_cast<std::size_t>(h.pixels_at - head), 0);
    // The size limit is tested before the first write, and the first failure stops the rest.
    bool ok = h.file_bytes <= kLargestFile && write_all(fd, &h, sizeof h) &&
              write_all(fd, row_runs.data(), row_runs.size() * sizeof(std::uint32_t)) &&
              write_all(fd, runs.data(), runs.size() * sizeof(Raster::Run)) &&
              write_all(fd, pad.data(), pad.size());
    for (int y = 0; ok && y < raster.height(); ++y)
        ok = write_all(fd, raster.row(y), static_cast<std::size_t>(raster.width()) * 4);
    // close() stands first so that it runs even after a failed write; an error it reports also
    // discards the file.
    ok = ::close(fd) == 0 && ok;
    // A whole file under its final name, or none: a reader never sees half of one.
    if (!ok || ::rename(temp.c_str(), final_path.c_str()) != 0) ::unlink(temp.c_str());
}

void RasterStore::trim() const {
    if (!enabled()) return;
    // Every window size brings rasters of its own: past the limit, the least recently
    // written go.
    namespace fs = std::filesystem;
    struct File {
        fs::path path;
        fs::file_time_type when;
        std::uintmax_t bytes;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".raster") continue;
        const std::uintmax_t bytes = e.file_size(ec);
        if (ec) continue;
        files.push_back({e.path(), e.last_write_time(ec), bytes});
        total += bytes;
    }
    if (total <= most_bytes_) return;
    // Oldest first. load() doesn't touch the write time, so use alone doesn't keep a file.
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.when < b.when; });
    for (const File& f : files) {
        // Stops at three quarters of the limit, not at the limit, so the next few saves don't
        // bring on another round: 384 MiB is cut to 288.
        if (total <= most_bytes_ * 3 / 4) break;
        // Only a file really removed lowers the total. A raster still mapped from it keeps its
        // pixels, since unlinking doesn't end a mapping.
        if (fs::remove(f.path, ec)) total -= f.bytes;
    }
}

} // namespace lm::sdl
