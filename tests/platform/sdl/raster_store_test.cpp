/*
 * Checks that a raster saved to disk comes back exactly as it was or not at all. The tests save
 * through a store that has learnt its drawer, then change the file, the folder or the drawer and
 * load again. A file's name depends on both the digest and the drawer, so a load succeeds only
 * when both match. A refused file is expected to be gone as well, so the tests that damage one
 * write it anew before each try. The rest cover the size limit, a write that fails and a store
 * without a folder.
 */
#include "platform/sdl/raster_store.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/raster_file.h"
#include "tests/support/temp_file.h"

namespace lm::sdl {
namespace {

namespace fs = std::filesystem;

// A picture with clear, see-through and opaque columns, so it has runs of every kind.
Raster sample(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bands move one column left with each row, so rows differ in where their runs
            // start. In row 0 of a 64-wide picture, columns 10 to 24 are see-through, 25 to 39
            // opaque and 50 to 63 see-through again. Adding x makes opaque neighbours differ, so a
            // shifted column shows up in a comparison.
            const int band = (x + y) % 40;
            p[static_cast<std::size_t>(y) * w + x] = band < 10   ? 0u
                                                     : band < 25 ? 0x80402010u
                                                                 : 0xFF102030u + x;
        }
    return Raster(w, h, p);
}

// A failed ASSERT returns from this helper only, and the calling test goes on. Sizes are compared
// before anything is indexed, so a smaller raster or a shorter run list is not read past its end.
void expect_same(const Raster& a, const Raster& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
    ASSERT_EQ(a.row_runs(), b.row_runs());
    ASSERT_EQ(a.runs().size(), b.runs().size());
    for (std::size_t i = 0; i < a.runs().size(); ++i) {
        EXPECT_EQ(a.runs()[i].start, b.runs()[i].start);
        EXPECT_EQ(a.runs()[i].length, b.runs()[i].length);
        EXPECT_EQ(a.runs()[i].opaque, b.runs()[i].opaque);
    }
}

// Gives an empty string when the file cannot be opened.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call reads it.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The layout save() writes, as far as these tests reach into it: a 64-byte header, then
// height + 1 row offsets and the runs, 12 bytes each (start, length, opaque, 3 unused).
constexpr std::size_t kHeader = 64;
constexpr std::size_t kRun = 12;

// Gives each test a folder path with nothing at it. The folder is not created here, so the store
// under test has to make it.
class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = lm::testing::temp_file("raster-store");
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A store that knows what drew its pictures.
    RasterStore known(std::uintmax_t most_bytes = 384ull << 20) const {
        RasterStore store(folder_, most_bytes);
        store.learn_drawer("art test librsvg 2.54.7 cairo 1.16.0", {});
        return store;
    }

    // The file carries name_of(), not the digest itself, and value() throws if the store has no
    // name to give. Sixteen hex digits, the ending and the terminator take 24 of the 32 bytes.
    std::string file_of(const RasterStore& store, std::uint64_t digest) const {
        char name[32];
        std::snprintf(name, sizeof name, "%016llx.raster",
                      static_cast<unsigned long long>(store.name_of(digest).value()));
        return folder_ + "/" + name;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (fs::exists(folder_))
            for (const auto& e : fs::directory_iterator(folder_))
                out.push_back(e.path().filename().string());
        return out;
    }

    std::uintmax_t disk_bytes() const {
        std::uintmax_t total = 0;
        for (const auto& e : fs::directory_iterator(folder_)) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            // st_blocks counts units of 512 bytes whatever the file system's block size. A
            // 5000-byte file on 4096-byte blocks gives 16 units, so 8192 bytes.
            total += static_cast<std::uintmax_t>(st.st_blocks) * 512;
        }
        return total;
    }

    std::string folder_;
};

TEST_F(Store, ARasterComesBackAsItWasSaved) {
    const RasterStore store = known();
    const Raster r = sample(123, 45);
    const std::uint64_t d = RasterStore::digest("<svg/>", 123, 45, 0, 0);
    EXPECT_FALSE(store.load(d, 123, 45)); // nothing kept yet
    store.save(d, r);
    const auto back = store.load(d, 123, 45);
    ASSERT_TRUE(back);
    expect_same(r, *back);
    EXPECT_FALSE(store.load(d, 124, 45)); // asked at another size: not this one
}

TEST_F(Store, APictureThatIsAllClearComesBackToo) {
    const RasterStore store = known();
    const Raster clear(16, 4, std::vector<std::uint32_t>(64, 0));
    // Makes sure that this file really has an empty run section, the edge case wanted here.
    ASSERT_TRUE(clear.runs().empty());
    store.save(7, clear);
    const auto back = store.load(7, 16, 4);
    ASSERT_TRUE(back);
    expect_same(clear, *back);
}

TEST_F(Store, TheNameChangesWithThePictureItsSizeAndItsTiles) {
    const std::uint64_t d = RasterStore::digest("<svg a/>", 10, 10, 0, 0);
    // Each variant differs from the first in one respect, so an input left out of the digest would
    // make one of them equal to d.
    for (const std::uint64_t other : {RasterStore::digest("<svg b/>", 10, 10, 0, 0),
                                      RasterStore::digest("<svg a/>", 11, 10, 0, 0),
                                      RasterStore::digest("<svg a/>", 10, 11, 0, 0),
                                      RasterStore::digest("<svg a/>", 10, 10, 16, 16)})
        EXPECT_NE(d, other);
    EXPECT_EQ(d, RasterStore::digest("<svg a/>", 10, 10, 0, 0));
}

TEST_F(Store, ADamagedFileIsNeverUsedAndGoes) {
    const RasterStore store = known();
    const std::uint64_t d = RasterStore::digest("<svg/>", 64, 20, 0, 0);
    store.save(d, sample(64, 20));
    const std::string path = file_of(store, d);
    const std::string bytes = read_file(path);
    ASSERT_GT(bytes.size(), 4096u);
    // The header, then 20 + 1 row offsets of 4 bytes each: the first run starts at byte 64 + 84 =
    // 148.
    const std::size_t runs_at = kHeader + 21 * 4;
    // Each case is damage that a checksum alone would let through (sealed: its checksum set
    // to match), or damage only a checksum can catch (left unsealed).
    struct Damage {
        const char* what;
        std::string bytes;
        bool sealed = true;
    };
    // Replaces bytes in place, so the file keeps its length. Sealing has to come after the change,
    // or the checksum would give the damage away before the check under test is reached.
    auto changed = [&](std::size_t at, std::string_view with, bool sealed = true) {
        std::string b = bytes;
        b.replace(at, with.size(), with);
        if (sealed) raster_file::seal(b);
        return b;
    };
    // Offsets follow the layout above. Byte 8 is the low byte of the width, so 0x41 turns 64 into
    // 65. The first run gets a length of 0x7F7F7F in a row of 64, and the second a start of 0,
    // before the first one's. Rows hold at most 4 runs here, so the runs end by 148 + 80 * 12 =
    // 1108 and byte 4000 is padding. Values with zero bytes are passed as strings with a length,
    // since a plain literal would stop at the first zero.
    std::vector<Damage> cases{
        {"cut short", bytes.substr(0, bytes.size() - 4)},
        {"longer", bytes + "x"},
        {"empty", ""},
        {"another format", changed(0, "X")},
        {"another width", changed(8, "\x41")},
        {"a run past the row", changed(runs_at + 4, std::string("\x7f\x7f\x7f\x00", 4))},
        {"an opaque flag that is neither 0 nor 1", changed(runs_at + 8, "\x02")},
        {"a run's unused byte set", changed(runs_at + 9, "\x01")},
        {"runs out of order", changed(runs_at + kRun, std::string(4, '\0'))},
        {"a row offset past the runs", changed(kHeader + 4, std::string("\xff\x00\x00\x00", 4))},
        {"the header's unused field set", changed(56, "\x01")},
        {"the padding before the pixels set", changed(4000, "\x01")},
        {"a pixel changed", changed(bytes.size() - 100, "\x01", false)},
        {"a flag changed", changed(runs_at + 8, "\x01", false)},
    };
    for (const Damage& c : cases) {
        // The load before this one should have removed the file, so every case writes it whole.
        write_file(path, c.bytes);
        EXPECT_FALSE(store.load(d, 64, 20)) << c.what;
        EXPECT_FALSE(fs::exists(path)) << c.what << ": left to be read again";
    }
    write_file(path, bytes); // and whole again, it is used
    EXPECT_TRUE(store.load(d, 64, 20));
}

TEST_F(Store, NoOneBitFlipAnywhereInAFileIsUsed) {
    const RasterStore store = known();
    const Raster r = sample(48, 5);
    const std::uint64_t d = 99;
    store.save(d, r);
    const std::string bytes = read_file(file_of(store, d));
    const std::uint64_t name = store.name_of(d).value();
    // The untouched bytes must decode, or a decoder that refuses everything would pass the loop
    // below.
    ASSERT_TRUE(raster_file::decode(bytes, name, 48, 5));
    std::string b = bytes;
    int used = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            // Works on bytes in memory through decode(), as a load would remove the file after the
            // first refusal. The byte is put back after each try, so exactly one bit is wrong at a
            // time.
            b[i] = static_cast<char>(b[i] ^ (1 << bit));
            if (raster_file::decode(b, name, 48, 5)) ++used;
            b[i] = bytes[i];
        }
    EXPECT_EQ(used, 0) << "of " << bytes.size() * 8 << " flips";
}

TEST_F(Store, WhatIsNotAPlainFileAtARastersNameNeitherHoldsUpNorStays) {
    const RasterStore store = known();
    const std::uint64_t d = 5;
    store.save(d, sample(8, 8));
    const std::string path = file_of(store, d);
    const std::string elsewhere = folder_ + "/elsewhere";
    // Frees the raster's name and keeps a good file for the link to point at. It stays inside the
    // folder, so TearDown removes it too.
    fs::rename(path, elsewhere);
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0600); }},
        {"a link to a good file",
         [](const std::string& p, const std::string& e) { fs::create_symlink(e, p); }},
    };
    for (const Case& c : cases) {
        c.make(path, elsewhere);
        // Opening a FIFO to read normally blocks until a writer comes, so the load runs on its own
        // thread and a hang becomes a failure after ten seconds.
        auto loading = std::async(std::launch::async, [&] { return store.load(d, 8, 8); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": load waits";
            // Lets the reader go, so that the test ends.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails when nobody has the FIFO open to read, hence
            // the check.
            if (fd >= 0) ::close(fd);
        }
        EXPECT_FALSE(loading.get()) << c.what;
        // Looks at the name itself. A plain exists() would follow the link to the good file and
        // report that instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << c.what << ": left in place";
        // Clears the name for the next case even if the load left something there; removing what
        // is already gone is no error.
        fs::remove(path);
    }
    fs::create_directory(path); // a folder cannot be removed as a file is: it is left alone
    EXPECT_FALSE(store.load(d, 8, 8));
}

TEST_F(Store, PicturesDrawnByAnythingElseAreNeverShown) {
    const RasterStore store = known();
    const Raster r = sample(30, 10);
    store.save(1, r);
    RasterStore same(folder_);
    same.learn_drawer("art test librsvg 2.54.7 cairo 1.16.0", {});
    EXPECT_TRUE(same.load(1, 30, 10));
    for (const char* other :
         {"art other librsvg 2.54.7 cairo 1.16.0", "art test librsvg 2.56.0 cairo 1.16.0",
          "art test librsvg 2.54.7 cairo 1.18.0"}) {
        // Same folder and same digest, with one part of the identity changed each time, so only
        // the drawer can make the load miss.
        RasterStore upgraded(folder_);
        upgraded.learn_drawer(other, {});
        EXPECT_FALSE(upgraded.load(1, 30, 10)) << other;
    }
    const RasterStore unknown(folder_);
    EXPECT_FALSE(unknown.load(1, 30, 10)); // nothing known of what drew it
    unknown.save(2, r);
    EXPECT_FALSE(same.load(2, 30, 10));
}

TEST_F(Store, WhatDrewThePicturesIsRecalledUntilOneOfItsFilesChanges) {
    // Beside the store's folder, not in it, so the store does not meet these files among its own.
    const std::string bin = folder_ + "-bin";
    fs::create_directories(bin);
    const std::string library = bin + "/liblm_art.so", rsvg = bin + "/librsvg.so",
                      cairo = bin + "/libcairo.so";
    for (const std::string& f : {library, rsvg, cairo})
        write_file(f, f);
    const std::string identity = "art 1 librsvg 2.54.7 cairo 1.16.0";
    {
        // This store is gone before the next one is made, so whatever that one recalls must come
        // from disk.
        RasterStore first(folder_);
        first.learn_drawer(identity, {library, rsvg, cairo});
        first.save(1, sample(30, 10));
    }
    RasterStore next(folder_);
    EXPECT_FALSE(next.holds_any()); // nothing known yet
    EXPECT_TRUE(next.recall_drawer(library));
    EXPECT_TRUE(next.holds_any());
    EXPECT_TRUE(next.load(1, 30, 10));
    // The record belongs to the library path it was learnt with; another path finds no match.
    EXPECT_FALSE(RasterStore(folder_).recall_drawer(bin + "/another/liblm_art.so"));

    // librsvg upgraded: another file in its place.
    fs::remove(rsvg);
    write_file(rsvg, "a newer librsvg");
    RasterStore upgraded(folder_);
    // The library itself is unchanged, so the record must also cover the other files it was learnt
    // with.
    EXPECT_FALSE(upgraded.recall_drawer(library));
    EXPECT_FALSE(upgraded.holds_any());
    EXPECT_FALSE(upgraded.load(1, 30, 10));
    // Learnt from the new library, the names are new ones.
    upgraded.learn_drawer(identity, {library, rsvg, cairo});
    // The identity text is the same as before, so the names must also depend on the state of the
    // files.
    EXPECT_FALSE(upgraded.load(1, 30, 10));
    EXPECT_TRUE(RasterStore(folder_).recall_drawer(library));

    // A damaged record is not believed, and goes.
    const std::string record = folder_ + "/drawer";
    std::string bytes = read_file(record);
    // Damages the first byte, one inside the drawer's entry and one near the end, each in a fresh
    // copy of the whole record.
    for (std::size_t at : {std::size_t{0}, bytes.find("drawer ") + 8, bytes.size() - 30}) {
        std::string b = bytes;
        b[at] = static_cast<char>(b[at] ^ 4);
        write_file(record, b);
        EXPECT_FALSE(RasterStore(folder_).recall_drawer(library)) << at;
        EXPECT_FALSE(fs::exists(record)) << at;
    }
    // TearDown clears only the store's own folder.
    fs::remove_all(bin);
}

// A whole, sound file of another picture of the same size, under this picture's name (a name
// that two pictures share, or a file copied over): its header says whose it is.
TEST_F(Store, AnotherPicturesFileUnderThisNameIsNeverUsed) {
    const RasterStore store = known();
    const std::uint64_t mine = RasterStore::digest("<svg/>", 64, 20, 0, 0),
                        other = RasterStore::digest("<svg><g/></svg>", 64, 20, 0, 0);
    ASSERT_NE(mine, other);
    store.save(other, sample(64, 20));
    const std::string other_bytes = read_file(file_of(store, other));
    fs::remove(file_of(store, other));
    store.save(mine, Raster(64, 20, std::vector<std::uint32_t>(64 * 20, 0xFF00FF00u)));
    // Shows that the name works before the swap, so the refusal below is due to the other
    // picture's bytes.
    ASSERT_TRUE(store.load(mine, 64, 20));
    write_file(file_of(store, mine), other_bytes); // whole and sealed, but not this picture
    EXPECT_FALSE(store.load(mine, 64, 20));
}

TEST_F(Store, PastItsLimitTheOldestFilesGo) {
    const Raster r = sample(200, 100); // about 84 KB a file
    // Six files need about 504 KB, while three, at about 252 KB, fit.
    const RasterStore store = known(300 * 1024);
    // Picture 1 is dated nine minutes back and picture 6 four, so the order of age is the order of
    // d.
    for (std::uint64_t d = 1; d <= 6; ++d) {
        store.save(d, r);
        // Written in turn, a little apart, so that their times tell their order.
        fs::last_write_time(file_of(store, d),
                            fs::file_time_type::clock::now() - std::chrono::minutes(10 - d));
    }
    store.trim();
    EXPECT_LE(disk_bytes(), 300u * 1024);
    EXPECT_FALSE(store.load(1, 200, 100)); // the oldest went
    EXPECT_TRUE(store.load(6, 200, 100));  // the newest stayed
}

TEST_F(Store, TheLimitCountsTheDiskTakenAndWhatKilledSavesLeft) {
    // By size the small files come to about 480 KB; at two 4096-byte blocks each they take 960 KB.
    const RasterStore store = known(600 * 1024);
    const Raster small = sample(4, 4);
    // About 4 KB each, so that 120 of them fit the limit by their sizes, but take two blocks
    // each on disk and so do not.
    for (std::uint64_t d = 1; d <= 120; ++d)
        store.save(d, small);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const std::string stale = folder_ + "/00000000000000aa.raster.part.123.0";
    const std::string under_way = folder_ + "/00000000000000bb.raster.part.124.0";
    write_file(stale, std::string(100000, 's'));
    write_file(under_way, std::string(100000, 'u'));
    // Only this one is made old. Both partial files have the same form of name and the same size,
    // so age alone tells a dead save from one still being written.
    fs::last_write_time(stale, old);
    store.trim();
    EXPECT_LE(disk_bytes(), 600u * 1024);
    EXPECT_FALSE(fs::exists(stale)); // a save killed part-way
    EXPECT_TRUE(fs::exists(under_way));
}

// Saves a raster past the file-size limit and one within it; exits 0 when the process lived
// through it, the small one was kept and the big one left nothing behind.
[[noreturn]] void save_under_a_file_size_limit(const std::string& folder) {
    // Must run in a process of its own, as the limit holds for the whole process and an ordinary
    // one cannot raise the hard limit again.
    RasterStore store(folder);
    store.learn_drawer("art test", {});
    // Soft and hard limit are both 65536 bytes. Writing past it raises SIGXFSZ, whose default
    // action ends the process.
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store.save(1, sample(200, 100)); // about 84 KB
    store.save(2, sample(20, 10));
    const bool small_kept = store.load(2, 20, 10).has_value();
    bool leftovers = false;
    for (const auto& e : fs::directory_iterator(folder))
        leftovers = leftovers || e.path().string().find(".part.") != std::string::npos;
    std::exit(small_kept && !store.load(1, 200, 100) && !leftovers ? 0 : 1);
}

TEST_F(Store, ASaveFailsAloneAtTheFileSizeLimit) {
    // This style runs the test program anew for the child, which avoids forking a process that may
    // have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child ended by a signal does not count as exit code 0, so dying at the limit fails the
    // test too.
    EXPECT_EXIT(save_under_a_file_size_limit(folder_), ::testing::ExitedWithCode(0), "");
}

TEST_F(Store, NoFolderKeepsNothing) {
    RasterStore store;
    // With the drawer learnt, the lack of a folder is the only reason left for keeping nothing.
    store.learn_drawer("art test", {});
    EXPECT_FALSE(store.enabled());
    store.save(1, sample(8, 8));
    EXPECT_FALSE(store.load(1, 8, 8));
}

} // namespace
} // namespace lm::sdl
