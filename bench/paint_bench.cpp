// The window's software painter on its own: a large raster painted unscaled (copied where
// opaque, blended where see-through, with and without a tint), a raster turned by an odd angle
// (nearest and smooth), and a raster stretched to twice its size. Figures are frame pixels the
// picture covers, per second.
#include "platform/sdl/paint.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using lm::sdl::Frame;
using lm::sdl::Mapping;
using lm::sdl::Raster;
using lm::sdl::Tint;

// Left half opaque, right half see-through, in gentle colour slopes: each row one run of each.
Raster half_and_half(int size) {
    std::vector<std::uint32_t> p;
    p.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t a = x < size / 2 ? 255 : 96 + (x + y) % 128;
            const std::uint32_t r = (x * 255 / size) * a / 255, g = (y * 255 / size) * a / 255,
                                b = ((x + y) % 256) * a / 255;
            p.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    return Raster(size, size, std::move(p));
}

// A frame of opaque pixels owning its storage.
struct Canvas {
    std::vector<std::uint32_t> pixels;
    Frame frame;
    explicit Canvas(int size)
        : pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0xFF3080C0u),
          frame{pixels.data(), size, size, size} {}
};

void BM_PaintAt(benchmark::State& state) {
    const bool tinted = state.range(0) != 0;
    const Raster raster = half_and_half(512);
    Canvas canvas(640);
    const Tint tint = tinted ? Tint{200, 180, 255, 220} : Tint{};
    for (auto _ : state) {
        lm::sdl::paint_at(canvas.frame, canvas.frame.bounds(), raster, 64, 64, tint);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
    state.SetLabel(tinted ? "512x512, tinted" : "512x512");
}
BENCHMARK(BM_PaintAt)->Arg(0)->Arg(1);

void BM_PaintMappedTurned(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    const Raster raster = half_and_half(256);
    Canvas canvas(512);
    Mapping m;
    m.x = 128.3f, m.y = 127.6f, m.w = 256, m.h = 256;
    m.angle_cw_deg = 30;
    m.centre_x = 128, m.centre_y = 128;
    m.smooth = smooth;
    for (auto _ : state) {
        lm::sdl::paint_mapped(canvas.frame, canvas.frame.bounds(), raster, m, Tint{});
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    state.SetLabel(smooth ? "256x256 turned 30, smooth" : "256x256 turned 30, nearest");
}
BENCHMARK(BM_PaintMappedTurned)->Arg(0)->Arg(1);

void BM_PaintMappedStretched(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    const Raster raster = half_and_half(256);
    Canvas canvas(640);
    Mapping m;
    m.x = 64, m.y = 64, m.w = 512, m.h = 512;
    m.smooth = smooth;
    for (auto _ : state) {
        lm::sdl::paint_mapped(canvas.frame, canvas.frame.bounds(), raster, m, Tint{});
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
    state.SetLabel(smooth ? "256x256 to 512x512, smooth" : "256x256 to 512x512, nearest");
}
BENCHMARK(BM_PaintMappedStretched)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
