// Times drawing a busy frame (60 sprites and 30 sparks) at 1920x1280 in the window, which paints
// its own pixels. With no arguments it runs headless on SDL's dummy video driver (pass --window
// for a real one). It prints the cost per frame for a few kinds of scene and never fails on
// speed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/window.h"

namespace {

// Twice as wide as high, like the untiled sprites before any mirroring or growth, so the art keeps
// its proportions there.
constexpr const char* kBrickSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="2" y="2" width="196" height="96" rx="14" fill="#E0674B" stroke="#3B2A1A" stroke-width="5"/>
<path d="M10 50 H190 M100 6 V50 M50 50 V94 M150 50 V94" stroke="#F3D2B5" stroke-width="7" fill="none"/>
<circle cx="40" cy="28" r="8" fill="#B84A33"/><circle cx="160" cy="72" r="8" fill="#B84A33"/>
</svg>)";

enum class Scene {
    Upright, // nothing turned or mirrored
    Still,   // some turned, mirrored and tiled, holding still
    Moving,  // as Still, with the turned ones turning and some growing every frame
};

// Lays the sprites out in ten columns and six rows and puts the sparks after them in the list. The
// frame number counts only for Moving; the other scenes get an identical list on every call.
lm::RenderList busy_frame(const std::string& art, Scene scene, int frame) {
    const int f = scene == Scene::Moving ? frame : 0;
    lm::RenderList list;
    for (int i = 0; i < 60; ++i) {
        lm::DrawItem item;
        lm::DrawSprite& s = item.sprite;
        s.art = art;
        s.x = -5.0f + static_cast<float>(i % 10) * 1.1f;
        s.y = -3.0f + static_cast<float>(i / 10) * 1.2f;
        s.width = 1.0f + static_cast<float>(i % 3) * 0.5f;
        // Taken before the width is negated or grown, so the height stays positive and constant
        // while the width changes.
        s.height = s.width * 0.5f;
        if (scene != Scene::Upright) {
            if (i % 7 == 0) s.width = -s.width;
            if (i % 4 == 0) s.rotation_deg = static_cast<float>(f * 3 + i * 5);
            // Grows by 1% of the base width a frame and snaps back every 20 frames: sprite 5 is
            // 2.0 wide at frame 0 and 2.2 at frame 10. In Still f is 0, so the factor is 1.
            if (i % 5 == 0) s.width *= 1.0f + 0.2f * static_cast<float>(f % 20) / 20;
            // Comes last because it replaces whatever width and height the steps above left: 3 x 1
            // with tiles of 0.5 x 0.25 gives 6 across and 4 up.
            if (i % 11 == 0) {
                s.tiled = true;
                s.width = 3;
                s.height = 1;
                s.tile_width = 0.5f;
                s.tile_height = 0.25f;
            }
        }
        list.items.push_back(item);
    }
    for (int i = 0; i < 30; ++i) {
        lm::DrawItem item;
        item.kind = lm::DrawItem::Kind::Particle;
        item.particle.x = static_cast<float>(i % 6) - 2.5f;
        item.particle.y = static_cast<float>(i / 6) * 0.4f;
        item.particle.size = 0.2f;
        item.particle.shape = i % 2;
        item.particle.color = {1.0f, 0.88f, 0.36f, 0.8f};
        list.items.push_back(item);
    }
    return list;
}

} // namespace

int main(int argc, char** argv) {
    const bool on_screen = argc > 1 && std::string(argv[1]) == "--window";
    if (!on_screen) setenv("SDL_VIDEODRIVER", "dummy", 0);
    const auto dir = std::filesystem::temp_directory_path() / "lm-sdl-draw-timing";
    std::filesystem::create_directories(dir);
    const std::string art = (dir / "brick.svg").string();
    std::ofstream(art) << kBrickSvg;

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    const struct {
        Scene scene;
        const char* name;
    } scenes[] = {{Scene::Upright, "upright"},
                  {Scene::Still, "still, 15 turned + 9 mirrored + 6 tiled"},
                  {Scene::Moving, "moving, 15 turning + 12 growing every frame"}};

    for (const auto& [scene, name] : scenes) {
        lm::sdl::Window window; // a fresh window each time, so no scene inherits rasters
        std::string error;
        // The game's own assets, for the sparks' pictures; the brick's path is absolute.
        if (!window.open({1920, 1280, "draw timing", LM_ASSET_DIR}, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const auto cold = Clock::now();
        window.draw(busy_frame(art, scene, 0));
        const double first = ms(Clock::now() - cold);
        constexpr int kFrames = 300;
        const auto start = Clock::now();
        for (int f = 1; f <= kFrames; ++f) {
            window.poll();
            window.draw(busy_frame(art, scene, f));
            window.present();
        }
        std::printf("%dx%d, 60 sprites + 30 sparks, %s: first frame %.1f ms, then %.2f ms per "
                    "frame (draw + present, mean of %d)\n",
                    window.pixel_width(), window.pixel_height(), name, first,
                    ms(Clock::now() - start) / kFrames, kFrames);
    }
    return 0;
}
