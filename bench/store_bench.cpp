// The window's kept pictures on disk: loading one the size of a scene's hills at 1920x1280
// (mapped, checked whole by its checksum and its runs), and trimming a folder of many small
// files past its limit, as the thread that keeps pictures does after a first frame.
#include "platform/sdl/raster_store.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lm::sdl::Raster;
using lm::sdl::RasterStore;

std::string folder(const char* what) {
    return (fs::temp_directory_path() /
            ("lm-bench-store-" + std::to_string(::getpid()) + "-" + what))
        .string();
}

RasterStore known(const std::string& dir, std::uintmax_t most_bytes = 384ull << 20) {
    RasterStore store(dir, most_bytes);
    store.learn_drawer("art bench", {});
    return store;
}

void load_hills(benchmark::State& state) {
    const std::string dir = folder("load");
    fs::remove_all(dir);
    const RasterStore store = known(dir);
    constexpr int w = 1946, h = 1109;
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<std::size_t>(y) * w + x] = y < h / 3 ? 0u : 0xFF60A040u + (x & 15);
    store.save(1, Raster(w, h, p));
    for (auto _ : state) {
        auto r = store.load(1, w, h);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{w} * h * 4);
    fs::remove_all(dir);
}
BENCHMARK(load_hills)->Unit(benchmark::kMillisecond);

// Each round makes the folder afresh (untimed): `files` of one byte, a block each on disk,
// twice what the limit allows.
void trim_many_small(benchmark::State& state) {
    const std::string dir = folder("trim");
    const auto files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        char name[32];
        for (int i = 0; i < files; ++i) {
            std::snprintf(name, sizeof name, "/%016x.raster", i + 1);
            std::ofstream(dir + name) << 'x';
        }
        const RasterStore store = known(dir, std::uintmax_t(files) * 4096 / 2);
        state.ResumeTiming();
        store.trim();
    }
    fs::remove_all(dir);
}
BENCHMARK(trim_many_small)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
