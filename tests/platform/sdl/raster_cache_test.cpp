#include "platform/sdl/raster_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/raster_size.h"
#include "engine/render/sprite_placement.h"
#include "tests/support/temp_file.h"

namespace lm::sdl {
namespace {

class Cache : public ::testing::Test {
  protected:
    void SetUp() override { cache_.emplace(LM_TEST_DATA_DIR); }

    CachedRaster upright(int w, int h) { return cache_->upright("quadrants.svg", {w, h}); }

    std::optional<RasterCache> cache_;
};

TEST_F(Cache, ArtSeenForTheFirstTimeGetsItsExactSize) {
    const CachedRaster t = upright(123, 45);
    ASSERT_NE(t.raster, nullptr);
    EXPECT_FALSE(t.placeholder);
    EXPECT_EQ(t.width, 123);
    EXPECT_EQ(t.height, 45);
    cache_->next_frame();
    EXPECT_EQ(upright(123, 45).raster, t.raster); // kept, not rasterised again
}

TEST_F(Cache, AGrowingBoxUsesSizeStepsUntilItSettles) {
    upright(100, 100);
    for (int size = 111; size <= 120; ++size) {
        cache_->next_frame();
        const CachedRaster t = upright(size, size);
        // The step's raster, or one already made at exactly this size.
        EXPECT_TRUE(t.width == raster_pixels(static_cast<float>(size)) || t.width == size)
            << size << " drawn from " << t.width;
    }
    // Ten sizes drawn from a handful of rasters, not ten.
    EXPECT_LE(cache_->raster_count(), 3u);
    cache_->next_frame();
    const CachedRaster held = upright(120, 120); // the second frame at this size
    EXPECT_EQ(held.width, 120);
    EXPECT_EQ(held.height, 120);
}

TEST_F(Cache, TurnedRastersWaitUntilTheAngleHolds) {
    upright(40, 20); // the art has been seen upright already
    const ArtBox box{40, 20};
    for (int frame = 0; frame < 2; ++frame) {
        cache_->next_frame();
        EXPECT_EQ(cache_->turned("quadrants.svg", box, 90, false, false).raster, nullptr);
    }
    cache_->next_frame();
    const CachedRaster t = cache_->turned("quadrants.svg", box, 90, false, false);
    ASSERT_NE(t.raster, nullptr);
    EXPECT_EQ(t.width, 20); // a quarter turn swaps the sides
    EXPECT_EQ(t.height, 40);
    // A turning box (a new angle every frame) never gets one.
    for (int frame = 0; frame < 5; ++frame) {
        cache_->next_frame();
        EXPECT_EQ(cache_->turned("quadrants.svg", box, 10.0f * frame, false, false).raster,
                  nullptr);
    }
}

TEST_F(Cache, BrokenArtIsAPlaceholderAndNeverTurned) {
    const CachedRaster t = cache_->upright("broken.svg", {10, 10});
    ASSERT_NE(t.raster, nullptr);
    EXPECT_TRUE(t.placeholder);
    for (int frame = 0; frame < 4; ++frame) {
        cache_->next_frame();
        EXPECT_EQ(cache_->turned("broken.svg", {10, 10}, 45, false, false).raster, nullptr);
    }
}

TEST_F(Cache, UnusedRastersAreFreedAndClearDropsAll) {
    upright(30, 30);
    for (int frame = 0; frame < 200; ++frame) {
        cache_->next_frame();
        cache_->upright("white.svg", {8, 8});
    }
    EXPECT_EQ(cache_->raster_count(), 1u); // the quadrants went unused for too long
    cache_->clear();
    EXPECT_EQ(cache_->raster_count(), 0u);
    EXPECT_EQ(upright(30, 30).width, 30); // after a clear, art starts afresh at its size
}

TEST(CacheWithStore, AScenesFirstArtIsKeptOnDiskAndComesBackTheSame) {
    const std::string folder = lm::testing::temp_file("cache-store");
    std::filesystem::remove_all(folder);
    const std::vector<std::pair<std::string, ArtBox>> wanted{
        {"quadrants.svg", {120, 80}}, {"white.svg", {30, 30}}, {"broken.svg", {10, 10}}};
    std::vector<std::uint32_t> drawn;
    {
        RasterCache first(LM_TEST_DATA_DIR, folder);
        first.prepare(wanted);
        EXPECT_FALSE(std::filesystem::exists(folder)); // nothing written before the frame shows
        first.keep_new_rasters();
        const CachedRaster r = first.upright("quadrants.svg", {120, 80});
        ASSERT_TRUE(r.raster);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                drawn.push_back(r.raster->at(x, y));
    }
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files += e.path().extension() == ".raster";
    EXPECT_EQ(files, 2u); // broken art is not kept

    RasterCache second(LM_TEST_DATA_DIR, folder);
    second.prepare(wanted);
    const CachedRaster r = second.upright("quadrants.svg", {120, 80});
    ASSERT_TRUE(r.raster);
    EXPECT_FALSE(r.placeholder);
    std::size_t i = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(r.raster->at(x, y), drawn[i++]) << x << "," << y;
    EXPECT_TRUE(second.upright("broken.svg", {10, 10}).placeholder);
    std::filesystem::remove_all(folder);
}

TEST(CacheWithStore, OnlyTheWindowsFirstFrameLooksForRastersKeptElsewhere) {
    const std::string folder = lm::testing::temp_file("cache-first-frame");
    std::filesystem::remove_all(folder);
    {
        RasterCache first(LM_TEST_DATA_DIR, folder); // draws, and so learns what draws
        first.prepare({{"quadrants.svg", {12, 8}}, {"white.svg", {3, 3}}});
        first.keep_new_rasters();
    }
    RasterCache next(LM_TEST_DATA_DIR, folder);
    const Raster spark(6, 6, std::vector<std::uint32_t>(36, 0xFFFFFFFFu));
    next.store().save(77, spark);
    // Each draw starts as the window's does: what the last one made is kept, a frame begins.
    next.keep_new_rasters();
    next.next_frame();
    EXPECT_TRUE(next.kept_for_first_frame(77, 6, 6));
    next.keep_new_rasters();
    next.next_frame();
    // Play draws sparks of new sizes all the time: none of them is looked for on disk.
    EXPECT_FALSE(next.kept_for_first_frame(77, 6, 6));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace lm::sdl
