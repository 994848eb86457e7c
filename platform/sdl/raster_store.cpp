#include "platform/sdl/raster_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/sdl/file_size_limit.h"
#include "platform/sdl/raster_file.h"
#include "platform/sdl/whole_io.h"

namespace lm::sdl {

namespace {

constexpr std::string_view kRaster = ".raster";
constexpr std::string_view kPart = ".part."; // a file being written, or left by a killed save
constexpr const char* kDrawerFile = "drawer";
constexpr std::size_t kLargestDrawerFile = 16 << 10;
// A save takes well under a second; a `.part` file untouched for this long is a save that
// was killed, not one under way.
constexpr std::time_t kStalePart = 120;

// Opens a file to read without ever waiting: a FIFO or a device at one of our names must not
// hold the window up. Regular files only; -1 for anything else, with `stranger` telling
// whether something other than a regular file is at the path (a link, a FIFO, a device).
int open_regular(const char* path, struct stat& st, bool& stranger) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        stranger = ::lstat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        return -1;
    }
    stranger = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
    if (stranger) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::uint64_t hash_of(std::string_view s, std::uint64_t seed = 0) {
    return XXH3_64bits_withSeed(s.data(), s.size(), seed);
}

// A file's identity on disk: a change of any of it is taken as another file.
struct FileMark {
    unsigned long long dev = 0, ino = 0, size = 0, mtime_ns = 0;
    friend bool operator==(const FileMark&, const FileMark&) = default;
};

std::optional<FileMark> mark_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileMark{static_cast<unsigned long long>(st.st_dev),
                    static_cast<unsigned long long>(st.st_ino),
                    static_cast<unsigned long long>(st.st_size),
                    static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
                        static_cast<unsigned long long>(st.st_mtim.tv_nsec)};
}

// What names the files: the drawer's own words, and its files' sizes and times, so that a
// rebuilt library of the same version counts as another drawer too.
std::uint64_t drawer_value(std::string_view identity, const std::vector<FileMark>& marks) {
    std::uint64_t v = hash_of(identity);
    for (const FileMark& m : marks) {
        const unsigned long long both[2] = {m.size, m.mtime_ns};
        v = XXH3_64bits_withSeed(both, sizeof both, v);
    }
    return v;
}

// Writes the file at `path` whole or not at all: `fill` writes it into a `.part` file of its
// own, renamed over `path` once every byte is written, so a reader never sees half of one.
// Past a file-size limit the file goes unwritten: the game goes on.
template <class Fill> bool write_whole(const std::string& path, const Fill& fill) {
    let_writes_fail_past_file_size_limit();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return false;
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + std::string(kPart) + std::to_string(::getpid()) + "." +
                             std::to_string(serial.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = fill(fd);
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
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
    const int size[4] = {width, height, tile_w16, tile_h16};
    std::uint64_t h = hash_of(raster_file::format());
    h = XXH3_64bits_withSeed(size, sizeof size, h);
    return hash_of(svg, h);
}

void RasterStore::learn_drawer(std::string_view identity, const std::vector<std::string>& files) {
    std::vector<FileMark> marks;
    std::string text = "little-mason drawer 1\n";
    bool marked = !files.empty();
    for (const std::string& f : files) {
        const auto m = mark_of(f);
        marked = marked && m && f.find('\n') == std::string::npos;
        marks.push_back(m.value_or(FileMark{}));
        char line[128];
        std::snprintf(line, sizeof line, "file %llu %llu %llu %llu ", marks.back().dev,
                      marks.back().ino, marks.back().size, marks.back().mtime_ns);
        text += line + f + "\n";
    }
    drawer_ = drawer_value(identity, marks);
    // Without a record the next start cannot know the drawer before the library loads; it
    // then draws its first frame afresh, as on a first run.
    if (!enabled() || !marked) return;
    char line[64];
    std::snprintf(line, sizeof line, "drawer %016llx\n", static_cast<unsigned long long>(*drawer_));
    text.insert(text.find('\n') + 1, line);
    std::snprintf(line, sizeof line, "check %016llx\n",
                  static_cast<unsigned long long>(hash_of(text)));
    text += line;
    write_whole(folder_ + "/" + kDrawerFile,
                [&](int fd) { return write_all(fd, text.data(), text.size()); });
}

bool RasterStore::recall_drawer(const std::string& library_path) {
    drawer_.reset();
    if (!enabled()) return false;
    const std::string path = folder_ + "/" + kDrawerFile;
    struct stat st {};
    bool stranger = false;
    const int fd = open_regular(path.c_str(), st, stranger);
    std::string text;
    if (fd >= 0 && static_cast<std::uint64_t>(st.st_size) <= kLargestDrawerFile) {
        text.resize(static_cast<std::size_t>(st.st_size));
        if (!read_all(fd, text.data(), text.size(), 0)) text.clear();
    }
    if (fd >= 0) ::close(fd);
    // The record, line by line: its head, the drawer, its files, then the check of all that.
    // Damage makes it go; a record of other files (another install, an upgrade) stays, to be
    // written over once the library has loaded.
    bool damaged = true;
    auto valid = [&]() -> std::optional<std::uint64_t> {
        const std::size_t check_at = text.rfind("check ");
        unsigned long long check = 0, drawer = 0;
        char tail = 0;
        if (check_at == std::string::npos || check_at == 0 || text[check_at - 1] != '\n' ||
            std::sscanf(text.c_str() + check_at, "check %16llx%c", &check, &tail) != 2 ||
            tail != '\n' || check_at + 23 != text.size() ||
            hash_of(std::string_view(text).substr(0, check_at)) != check)
            return std::nullopt;
        std::string_view rest = std::string_view(text).substr(0, check_at);
        auto next_line = [&rest]() {
            const std::size_t nl = rest.find('\n');
            const std::string_view line = rest.substr(0, nl);
            rest.remove_prefix(nl + 1);
            return std::string(line);
        };
        if (next_line() != "little-mason drawer 1") return std::nullopt;
        const std::string drawer_line = next_line();
        if (std::sscanf(drawer_line.c_str(), "drawer %16llx%c", &drawer, &tail) != 1 ||
            drawer_line.size() != 23)
            return std::nullopt;
        damaged = false;
        bool first = true;
        while (!rest.empty()) {
            const std::string line = next_line();
            FileMark was;
            int path_at = 0;
            if (std::sscanf(line.c_str(), "file %llu %llu %llu %llu %n", &was.dev, &was.ino,
                            &was.size, &was.mtime_ns, &path_at) != 4 ||
                path_at <= 0) {
                damaged = true;
                return std::nullopt;
            }
            const std::string file = line.substr(static_cast<std::size_t>(path_at));
            if (first && file != library_path) return std::nullopt;
            first = false;
            if (mark_of(file) != was) return std::nullopt; // upgraded, rebuilt or gone
        }
        damaged = first;
        if (first) return std::nullopt;
        return drawer;
    };
    drawer_ = valid();
    if (!drawer_ && damaged && (fd >= 0 || stranger)) ::unlink(path.c_str());
    return drawer_.has_value();
}

bool RasterStore::holds_any() const {
    if (!enabled() || !drawer_) return false;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == kRaster) return true;
    return false;
}

std::optional<std::uint64_t> RasterStore::name_of(std::uint64_t digest) const {
    if (!drawer_) return std::nullopt;
    return XXH3_64bits_withSeed(&digest, sizeof digest, *drawer_);
}

std::string RasterStore::path_of(std::uint64_t name) const {
    char file[32];
    std::snprintf(file, sizeof file, "%016llx.raster", static_cast<unsigned long long>(name));
    return folder_ + "/" + file;
}

std::optional<Raster> RasterStore::load(std::uint64_t digest, int width, int height) const {
    const auto name = name_of(digest);
    if (!enabled() || !name || width <= 0 || height <= 0) return std::nullopt;
    const std::string path = path_of(*name);
    struct stat st {};
    bool stranger = false;
    const int fd = open_regular(path.c_str(), st, stranger);
    if (fd < 0) {
        // Not there (the usual case), or not a file we could have written: that goes.
        if (stranger) ::unlink(path.c_str());
        return std::nullopt;
    }
    std::optional<Raster> r =
        raster_file::read(fd, static_cast<std::uint64_t>(st.st_size), *name, width, height);
    ::close(fd);
    if (!r) ::unlink(path.c_str());
    return r;
}

void RasterStore::save(std::uint64_t digest, const Raster& raster) const {
    const auto name = name_of(digest);
    if (!enabled() || !name || raster.empty()) return;
    write_whole(path_of(*name), [&](int fd) { return raster_file::write(fd, *name, raster); });
}

void RasterStore::trim(std::stop_token stop) const {
    if (!enabled()) return;
    // Every window size brings rasters of its own: past the limit, the least recently
    // written go. Counted as the disk holds them: a small file takes a whole block.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return;
    }
    struct File {
        std::string name;
        struct timespec when;
        std::uintmax_t bytes;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(listing)) {
        if (stop.stop_requested()) break;
        const std::string_view name = e->d_name;
        const bool part = name.find(kPart) != std::string_view::npos;
        if (!part && !ends_with(name, kRaster)) continue;
        struct stat st {};
        if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) continue;
        if (!S_ISREG(st.st_mode) || (part && now - st.st_mtim.tv_sec > kStalePart)) {
            ::unlinkat(dir, e->d_name, 0); // not ours to read, or a save that was killed
            continue;
        }
        const std::uintmax_t bytes = static_cast<std::uintmax_t>(st.st_blocks) * 512;
        total += bytes;
        if (!part) files.push_back({std::string(name), st.st_mtim, bytes}); // else under way
    }
    if (total > most_bytes_ && !stop.stop_requested()) {
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
            return a.when.tv_sec != b.when.tv_sec ? a.when.tv_sec < b.when.tv_sec
                                                  : a.when.tv_nsec < b.when.tv_nsec;
        });
        for (const File& f : files) {
            if (total <= most_bytes_ * 3 / 4 || stop.stop_requested()) break;
            if (::unlinkat(dir, f.name.c_str(), 0) == 0) total -= f.bytes;
        }
    }
    ::closedir(listing);
}

} // namespace lm::sdl
