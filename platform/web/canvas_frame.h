#pragma once
// One frame for the browser's canvas: the RenderList turned into flat numbers that the page's
// script draws with drawImage, a record per call. The placement is the SDL window's own math
// (letterbox, sprite placement, texture offset pieces), so both backends put every sprite on
// the same pixels. Pure C++: it is tested natively.
#include "engine/camera.h"
#include "engine/core/math.h"
#include "engine/render/render_list.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lm::web {

// Art paths as small numbers, so a frame carries no strings; the page learns each new path once.
class ArtIds {
  public:
    int id(const std::string& art);
    // The paths that got a number since the last call, in the order they got it.
    std::vector<std::pair<int, std::string>> take_new() { return std::exchange(new_, {}); }

  private:
    std::map<std::string, int, std::less<>> ids_;
    std::vector<std::pair<int, std::string>> new_;
};

// The frame's header: where the view sits in the canvas and the colours of sky and bars.
inline constexpr int kHeaderFloats = 13;
enum Header : int {
    kViewX,
    kViewY,
    kViewW,
    kViewH,
    kSkyTopR,
    kSkyTopG,
    kSkyTopB,
    kSkyBottomR,
    kSkyBottomG,
    kSkyBottomB,
    kBarR,
    kBarG,
    kBarB,
};

// Every record has the same length; field names below are offsets into it.
inline constexpr int kRecordFloats = 24;
enum RecordKind : int { kSpriteRecord = 1, kParticleRecord = 2 };
enum SpriteField : int {
    kKind,
    kArt,  // art number (ArtIds)
    kBoxW, // the raster for the upright box, in whole canvas pixels
    kBoxH,
    kTileW, // tile size in canvas pixels, 0 when not tiled
    kTileH,
    kOutline, // 1: only the line around the art's shape
    kR,       // colour the art is multiplied with, and its alpha
    kG,
    kB,
    kA,
    kMa, // canvas transform (setTransform's a..f) for this call
    kMb,
    kMc,
    kMd,
    kMe,
    kMf,
    kSrcX, // part of the box's raster to copy, in box pixels
    kSrcY,
    kSrcW,
    kSrcH,
    kDstW, // drawn at (0, 0) with this size, under the transform
    kDstH,
};
enum ParticleField : int {
    kShape = 1, // 0 dot, 1 star
    kCentreX,
    kCentreY,
    kSize,  // diameter in canvas pixels
    kAngle, // clockwise, in radians
};

struct CanvasFrame {
    std::vector<float> data; // header, then records
    int records() const {
        return data.size() < kHeaderFloats
                   ? 0
                   : static_cast<int>((data.size() - kHeaderFloats) / kRecordFloats);
    }
    const float* record(int i) const { return data.data() + kHeaderFloats + i * kRecordFloats; }
};

// Fills `out` for a canvas of canvas_w x canvas_h pixels. Items that cannot reach the view,
// are fully transparent or thinner than half a pixel get no record.
void build_canvas_frame(const RenderList& list, int canvas_w, int canvas_h, ArtIds& art,
                        CanvasFrame& out);

// A canvas pixel (y down) to the world, through the letterboxed view; points on the bars land
// outside the view, as they do in the window.
Vec2 canvas_to_world(const Camera& camera, int canvas_w, int canvas_h, float px, float py);
// The other way, for tests that touch a world point.
Vec2 world_to_canvas(const Camera& camera, int canvas_w, int canvas_h, Vec2 world);

} // namespace lm::web
