// A picture's file from the window's cache folder, read as the window reads it, then painted
// every way the window paints: unscaled, scaled, turned and mirrored, clipped at the edges.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "platform/sdl/paint.h"
#include "platform/sdl/raster_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size and name the file gives (after its 8-byte magic) are the ones asked for, as
    // when the window asks for that file; so the rest of the file is what gets tried.
    if (size < 24) return 0;
    std::uint32_t width = 0, height = 0;
    std::uint64_t name = 0;
    std::memcpy(&width, data + 8, 4);
    std::memcpy(&height, data + 12, 4);
    std::memcpy(&name, data + 16, 8);
    if (width == 0 || height == 0 || width > 4096 || height > 4096) return 0;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::string file(lm::fuzz::text(data, size));
    // As it is, then with its checksum made to match, as damage may leave it by chance.
    auto raster = lm::sdl::raster_file::decode(file, name, w, h);
    if (!raster) {
        lm::sdl::raster_file::seal(file);
        raster = lm::sdl::raster_file::decode(file, name, w, h);
    }
    if (!raster) return 0;

    static std::uint32_t pixels[64 * 48];
    const lm::sdl::Frame frame{pixels, 64, 48, 64};
    const lm::PixelBox clip = frame.bounds();
    const lm::sdl::Tint half{200, 255, 120, 128};
    lm::sdl::paint_at(frame, clip, *raster, -3, 5, {});
    lm::sdl::paint_at(frame, {10, 10, 30, 20}, *raster, 12, -2, half);
    const lm::sdl::Mapping mappings[] = {
        {0, 0, 0, 0, -4.5f, 3.25f, w * 1.7f, h * 0.6f},                               // scaled
        {0, 0, 0, 0, 20, 10, static_cast<float>(w), static_cast<float>(h), 33, 5, 7}, // turned
        {1, 1, w / 2, h / 2, 8, 8, 30, 20, -90, 0, 0, true, false},  // a part, mirrored
        {0, 0, 0, 0, 2, 2, 50, 40, 180, 25, 20, false, true, false}, // nearest pixel
    };
    for (const lm::sdl::Mapping& m : mappings) {
        lm::sdl::paint_mapped(frame, clip, *raster, m, {});
        lm::sdl::paint_mapped(frame, clip, *raster, m, half);
    }
    return 0;
}
