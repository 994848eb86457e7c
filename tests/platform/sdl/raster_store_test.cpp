/*
 * Writes rasters to a scratch folder through RasterStore and reads them back, comparing pixels and
 * runs, then tries damaged files, a folder past its size limit and a store without a folder. The
 * Store fixture clears the folder around each test but does not create it, so the first load meets
 * a missing folder and file counts start from zero. sample() supplies most of the pictures and
 * expect_same() compares them after the round trip.
 */
#include "platform/sdl/raster_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_file.h"

namespace lm::sdl {
namespace {

namespace fs = std::filesystem;

// A picture with clear, see-through and opaque columns, so it has runs of every kind.
Raster sample(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Along a row the bands are 10 clear pixels, 15 see-through and 15 opaque, then again.
            // Adding y shifts them by one pixel a row, so neighbouring rows have different runs.
            const int band = (x + y) % 40;
            // Adding x makes neighbouring opaque pixels differ, so a run put back one pixel off is
            // noticed. At the widest sample, 200, the last byte reaches 0x30 + 199 = 247 and does
            // not carry into the next.
            p[static_cast<std::size_t>(y) * w + x] = band < 10   ? 0u
                                                     : band < 25 ? 0x80402010u
                                                                 : 0xFF102030u + x;
        }
    return Raster(w, h, p);
}

// Sizes are asserted before the pixels, and the number of runs before the runs, so that no loop
// reads past the end of b.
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

class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = lm::testing::temp_file("raster-store");
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string only_file() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder_))
            files.push_back(e.path());
        // An ASSERT cannot be used in a function that returns a value, so an empty folder needs
        // the fallback below instead of files[0].
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::string() : files[0].string();
    }

    std::string folder_;
};

TEST_F(Store, ARasterComesBackAsItWasSaved) {
    const RasterStore store(folder_);
    const Raster r = sample(123, 45);
    const std::uint64_t d = RasterStore::digest("<svg/>", 123, 45, 0, 0);
    EXPECT_FALSE(store.load(d, 123, 45)); // nothing kept yet
    store.save(d, r);
    const auto back = store.load(d, 123, 45);
    ASSERT_TRUE(back);
    expect_same(r, *back);
    // The digest is the one just saved, so the file is found by name and has to be turned down for
    // its size.
    EXPECT_FALSE(store.load(d, 124, 45)); // asked at another size: not this one
}

TEST_F(Store, APictureThatIsAllClearComesBackToo) {
    const RasterStore store(folder_);
    const Raster clear(16, 4, std::vector<std::uint32_t>(64, 0));
    ASSERT_TRUE(clear.runs().empty());
    store.save(7, clear);
    const auto back = store.load(7, 16, 4);
    ASSERT_TRUE(back);
    expect_same(clear, *back);
}

TEST_F(Store, TheNameChangesWithThePictureItsSizeAndItsTiles) {
    const std::uint64_t d = RasterStore::digest("<svg a/>", 10, 10, 0, 0);
    for (const std::uint64_t other : {RasterStore::digest("<svg b/>", 10, 10, 0, 0),
                                      RasterStore::digest("<svg a/>", 11, 10, 0, 0),
                                      RasterStore::digest("<svg a/>", 10, 11, 0, 0),
                                      RasterStore::digest("<svg a/>", 10, 10, 16, 16)})
        EXPECT_NE(d, other);
    // Equal input has to give an equal digest, or a saved file could not be found again.
    EXPECT_EQ(d, RasterStore::digest("<svg a/>", 10, 10, 0, 0));
}

TEST_F(Store, ADamagedFileIsNeverUsed) {
    const RasterStore store(folder_);
    const std::uint64_t d = RasterStore::digest("<svg/>", 64, 20, 0, 0);
    store.save(d, sample(64, 20));
    const std::string path = only_file();
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The edits below reach byte 139 at the furthest, so this size keeps them inside the string.
    ASSERT_GT(bytes.size(), 4096u);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::vector<Damage> cases;
    // The damaged copies are made from the good bytes, so every case has one fault of its own and
    // none adds to another.
    cases.push_back({"cut short", bytes.substr(0, bytes.size() - 4)});
    cases.push_back({"longer", bytes + "x"});
    cases.push_back({"empty", ""});
    std::string magic = bytes;
    magic[0] = 'X';
    cases.push_back({"another format", magic});
    std::string width = bytes;
    width[8] ^= 1; // the width, right after the magic
    cases.push_back({"another width", width});
    std::string run = bytes;
    // The first run's length, after the header (48 bytes) and 21 row offsets.
    const std::size_t at = 48 + 21 * 4 + 4;
    // The 21 offsets end at byte 132 and the run's start takes four more, so its length is at 136.
    // Read little-endian these bytes are 0x007F7F7F, over eight million pixels in a row of 64, and
    // the zero on top keeps the number positive even if signed.
    run[at] = '\x7f', run[at + 1] = '\x7f', run[at + 2] = '\x7f', run[at + 3] = '\x00';
    cases.push_back({"a run past the row", run});
    for (const Damage& c : cases) {
        // The unnamed stream closes at the end of the statement, so the bytes are on file before
        // load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(store.load(d, 64, 20)) << c.what;
    }
}

TEST_F(Store, PastItsLimitTheOldestFilesGo) {
    const Raster r = sample(200, 100); // about 84 KB a file
    const RasterStore store(folder_, 300 * 1024);
    // Digests 1 to 6 give names of fifteen zeros and one digit. The times set run from nine
    // minutes ago for file 1 to four minutes ago for file 6.
    for (std::uint64_t d = 1; d <= 6; ++d) {
        store.save(d, r);
        // Written in turn, a little apart, so that their times tell their order.
        fs::last_write_time(fs::path(folder_) /
                                (std::string(15, '0') + std::to_string(d) + ".raster"),
                            fs::file_time_type::clock::now() - std::chrono::minutes(10 - d));
    }
    // Trimming comes after the times are set, as it goes by them. Six files of about 84 KB are
    // some 500 KB against a limit of 300 KB, so several have to go.
    store.trim();
    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(folder_))
        total += e.file_size();
    EXPECT_LE(total, 300u * 1024);
    EXPECT_FALSE(store.load(1, 200, 100)); // the oldest went
    EXPECT_TRUE(store.load(6, 200, 100));  // the newest stayed
}

TEST_F(Store, NoFolderKeepsNothing) {
    const RasterStore store;
    EXPECT_FALSE(store.enabled());
    store.save(1, sample(8, 8));
    EXPECT_FALSE(store.load(1, 8, 8));
}

} // namespace
} // namespace lm::sdl
