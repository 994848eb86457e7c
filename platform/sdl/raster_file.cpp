#include "platform/sdl/raster_file.h"

#include <sys/mman.h>
#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/sdl/whole_io.h"

namespace lm::sdl::raster_file {

namespace {

// Written and read by the same build on the same machine: the byte order is the machine's own,
// and a change of it changes the magic.
constexpr char kMagic[8] = {'L', 'M', 'R', 'A',
                            'S', 'T', '2', std::endian::native == std::endian::little ? 'l' : 'b'};
constexpr std::size_t kPage = 4096;
constexpr std::uint64_t kLargestFile = 256ull << 20;
struct Header {
    char magic[8];
    std::uint32_t width, height;
    std::uint64_t name;
    std::uint64_t runs;      // how many
    std::uint64_t pixels_at; // offset, a whole page
    std::uint64_t file_bytes;
    std::uint64_t checksum; // of the whole file, with this field 0
    std::uint64_t unused;   // 0
};
static_assert(sizeof(Header) == 64);
constexpr std::size_t kChecksumAt = offsetof(Header, checksum);

// A run as a file holds it: every byte's meaning fixed, whatever the compiler makes of a bool.
struct FileRun {
    std::int32_t start, length;
    std::uint8_t opaque; // 0 or 1
    std::uint8_t unused[3];
};
static_assert(sizeof(FileRun) == 12);

std::uint64_t round_up(std::uint64_t v) { return (v + kPage - 1) / kPage * kPage; }

std::uint64_t head_bytes(std::uint64_t height, std::uint64_t runs) {
    return sizeof(Header) + (height + 1) * sizeof(std::uint32_t) + runs * sizeof(FileRun);
}

// Where the pixels start, after the header, the row offsets and the runs.
std::uint64_t pixels_offset(std::uint64_t height, std::uint64_t runs) {
    return round_up(head_bytes(height, runs));
}

// Bytes mapped into memory: a file read-only as it lies in the page cache (checked whole once,
// then painted from; a copy cost three times as long), or a private copy of bytes given. The
// store never changes a file in place: a new one is renamed over it.
struct Mapped {
    void* at = MAP_FAILED;
    std::size_t bytes = 0;
    Mapped(int fd, std::size_t n)
        : at(::mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0)), bytes(n) {}
    explicit Mapped(std::string_view copy)
        : at(::mmap(nullptr, copy.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                    0)),
          bytes(copy.size()) {
        if (ok()) {
            std::memcpy(at, copy.data(), copy.size());
            ::mprotect(at, bytes, PROT_READ);
        }
    }
    ~Mapped() {
        if (at != MAP_FAILED) ::munmap(at, bytes);
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    bool ok() const { return at != MAP_FAILED; }
    const char* data() const { return static_cast<const char*>(at); }
    void* release() { return std::exchange(at, MAP_FAILED); }
};

// The checksum of a file's bytes, its own field taken as 0.
std::uint64_t checksum_of(const char* file, std::size_t bytes) {
    XXH3_state_t* state = XXH3_createState();
    if (!state) return 0;
    const std::uint64_t zero = 0;
    XXH3_64bits_reset(state);
    XXH3_64bits_update(state, file, kChecksumAt);
    XXH3_64bits_update(state, &zero, sizeof zero);
    XXH3_64bits_update(state, file + kChecksumAt + sizeof zero, bytes - kChecksumAt - sizeof zero);
    const std::uint64_t sum = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    return sum;
}

bool header_fits(const Header& h, std::uint64_t name, int width, int height,
                 std::uint64_t file_bytes) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.name == name &&
           h.width == static_cast<std::uint32_t>(width) &&
           h.height == static_cast<std::uint32_t>(height) && h.runs <= pixels &&
           pixels * 4 <= kLargestFile && h.pixels_at == pixels_offset(h.height, h.runs) &&
           h.file_bytes == h.pixels_at + pixels * 4 && h.file_bytes == file_bytes && h.unused == 0;
}

// Checks every byte of a file held in `m` and makes the raster, whose pixels stay in `m`.
std::optional<Raster> adopt(Mapped& m, std::uint64_t name, int width, int height) {
    if (width <= 0 || height <= 0 || m.bytes < sizeof(Header)) return std::nullopt;
    Header h;
    std::memcpy(&h, m.data(), sizeof h);
    if (!header_fits(h, name, width, height, m.bytes)) return std::nullopt;
    if (checksum_of(m.data(), m.bytes) != h.checksum) return std::nullopt;

    const char* p = m.data() + sizeof h;
    std::vector<std::uint32_t> row_runs(static_cast<std::size_t>(height) + 1);
    std::memcpy(row_runs.data(), p, row_runs.size() * sizeof(std::uint32_t));
    p += row_runs.size() * sizeof(std::uint32_t);
    if (row_runs.front() != 0 || row_runs.back() != h.runs) return std::nullopt;
    std::vector<Raster::Run> runs(h.runs);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t first = row_runs[y], last = row_runs[y + 1];
        if (first > last || last > h.runs) return std::nullopt;
        // In order, apart and inside the row: that is what painting relies on.
        std::int64_t end = 0;
        for (std::uint32_t i = first; i < last; ++i) {
            FileRun f;
            std::memcpy(&f, p + static_cast<std::size_t>(i) * sizeof f, sizeof f);
            if (f.start < end || f.length <= 0 ||
                static_cast<std::int64_t>(f.start) + f.length > width || f.opaque > 1 ||
                f.unused[0] != 0 || f.unused[1] != 0 || f.unused[2] != 0)
                return std::nullopt;
            end = static_cast<std::int64_t>(f.start) + f.length;
            runs[i] = {f.start, f.length, f.opaque == 1};
        }
    }
    const char* pad = m.data() + head_bytes(h.height, h.runs);
    const char* pixels_start = m.data() + h.pixels_at;
    if (std::any_of(pad, pixels_start, [](char c) { return c != 0; })) return std::nullopt;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(m.data() + h.pixels_at);
    const std::size_t bytes = m.bytes;
    PixelPtr px(pixels, PixelFree{m.release(), bytes});
    Raster r =
        Raster::with_runs(width, height, std::move(px), std::move(runs), std::move(row_runs));
    if (r.empty()) return std::nullopt; // the mapping went with the pixels
    return r;
}

} // namespace

std::string_view format() { return {kMagic, sizeof kMagic}; }

bool write(int fd, std::uint64_t name, const Raster& raster) {
    if (raster.empty()) return false;
    const auto& row_runs = raster.row_runs();
    std::vector<FileRun> runs;
    runs.reserve(raster.runs().size());
    for (const Raster::Run& r : raster.runs())
        runs.push_back({r.start, r.length, static_cast<std::uint8_t>(r.opaque ? 1 : 0), {}});
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(raster.width());
    h.height = static_cast<std::uint32_t>(raster.height());
    h.name = name;
    h.runs = runs.size();
    h.pixels_at = pixels_offset(h.height, h.runs);
    const std::size_t row_bytes = static_cast<std::size_t>(raster.width()) * 4;
    h.file_bytes = h.pixels_at + static_cast<std::uint64_t>(row_bytes) * h.height;
    if (h.file_bytes > kLargestFile) return false;
    const std::vector<char> pad(
        static_cast<std::size_t>(h.pixels_at - head_bytes(h.height, h.runs)), 0);
    // The checksum first, over the header as written with it 0, then every byte after.
    XXH3_state_t* state = XXH3_createState();
    if (!state) return false;
    XXH3_64bits_reset(state);
    XXH3_64bits_update(state, &h, sizeof h);
    XXH3_64bits_update(state, row_runs.data(), row_runs.size() * sizeof(std::uint32_t));
    XXH3_64bits_update(state, runs.data(), runs.size() * sizeof(FileRun));
    XXH3_64bits_update(state, pad.data(), pad.size());
    for (int y = 0; y < raster.height(); ++y)
        XXH3_64bits_update(state, raster.row(y), row_bytes);
    h.checksum = XXH3_64bits_digest(state);
    XXH3_freeState(state);

    bool ok = write_all(fd, &h, sizeof h) &&
              write_all(fd, row_runs.data(), row_runs.size() * sizeof(std::uint32_t)) &&
              write_all(fd, runs.data(), runs.size() * sizeof(FileRun)) &&
              write_all(fd, pad.data(), pad.size());
    for (int y = 0; ok && y < raster.height(); ++y)
        ok = write_all(fd, raster.row(y), row_bytes);
    return ok;
}

std::optional<Raster> read(int fd, std::uint64_t file_bytes, std::uint64_t name, int width,
                           int height) {
    Header h{};
    if (width <= 0 || height <= 0 || !read_all(fd, &h, sizeof h, 0) ||
        !header_fits(h, name, width, height, file_bytes))
        return std::nullopt;
    Mapped m(fd, static_cast<std::size_t>(h.file_bytes));
    return m.ok() ? adopt(m, name, width, height) : std::nullopt;
}

std::optional<Raster> decode(std::string_view file, std::uint64_t name, int width, int height) {
    if (file.empty() || file.size() > kLargestFile) return std::nullopt;
    Mapped m(file);
    return m.ok() ? adopt(m, name, width, height) : std::nullopt;
}

void seal(std::string& file) {
    if (file.size() < sizeof(Header)) return;
    const std::uint64_t sum = checksum_of(file.data(), file.size());
    std::memcpy(file.data() + kChecksumAt, &sum, sizeof sum);
}

} // namespace lm::sdl::raster_file
