#pragma once
// One frame for the browser's canvas: the RenderList turned into flat numbers that the page's
// script paints with drawImage, a record per call. Everything the page would otherwise have
// to decide is decided here, by the rules the window follows too (engine/render/): where each
// sprite lands, which raster it is drawn from and when an unused raster goes, and which
// rectangles changed since the last frame. The page only makes rasters, caches and paints.
// Pure C++: it is tested natively.
//
// The numbers, in order: the header, RectCount rectangles, DroppedCount raster numbers,
// RecordCount records, then BandCount ground bands. The build writes the layout below into
// frame-layout.js for the page (frame_layout.cmake reads these enums), so the two never drift
// apart.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/core/math.h"
#include "engine/render/frame_changes.h"
#include "engine/render/raster_size.h"
#include "engine/render/render_list.h"
#include "engine/render/view.h"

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

// The frame's header: where the view sits in the canvas, the colours of sky and bars, what to
// paint, and how many of each part follow.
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
    kWhole,           // 1: paint everything, the bars too; else only the rectangles
    kBackdropCount,   // the leading records that stay painted in a backdrop (0: none)
    kBackdropChanged, // 1: paint the backdrop again from those records
    kRectCount,
    kDroppedCount, // raster numbers the page may forget, with their tinted copies
    kRecordCount,
    // The bars (engine/render/bars.h): what each keeps of its colour at its far edge, and the
    // ground bands that follow the records.
    kBarShade,
    kBandCount,
    kHeaderFloats,
};

// A rectangle to paint again, in whole canvas pixels: disjoint, inside the view.
enum RectField : int { kRectX0, kRectY0, kRectX1, kRectY1, kRectFloats };

// Where one of the scene's ground bands starts in the canvas, as the bars carry them on: from
// that row (whole pixels, within the view) down to the next band's, in this colour. Above the
// first band the bars carry the sky on.
enum BandField : int { kBandRow, kBandR, kBandG, kBandB, kBandFloats };

enum RecordKind : int { kSpriteRecord = 1 };
enum RecordField : int {
    kKind,
    kRaster,  // a number per distinct raster: the same number, the same pixels
    kArt,     // art number (ArtIds)
    kRasterW, // the raster to draw the art into, in whole pixels
    kRasterH,
    kTileW, // tile size in raster pixels, 0 when not tiled
    kTileH,
    kOutline, // 1: only the line around the art's shape
    kR,       // colour the raster is multiplied with, and its alpha
    kG,
    kB,
    kA,
    kMa, // canvas transform (setTransform's a..f) for this call
    kMb,
    kMc,
    kMd,
    kMe,
    kMf,
    kSrcX, // part of the raster to copy, in raster pixels
    kSrcY,
    kSrcW,
    kSrcH,
    kDstW, // drawn at (0, 0) with this size, under the transform
    kDstH,
    kX0, // the canvas pixels the call may touch, whole, inside the view
    kY0,
    kX1,
    kY1,
    kRecordFloats,
};

struct CanvasFrame {
    std::vector<float> data;

    int count(Header h) const {
        return data.size() < kHeaderFloats ? 0 : static_cast<int>(data[h]);
    }
    const float* rect(int i) const { return data.data() + kHeaderFloats + i * kRectFloats; }
    int dropped(int i) const {
        return static_cast<int>(data[kHeaderFloats + count(kRectCount) * kRectFloats + i]);
    }
    int records() const { return count(kRecordCount); }
    const float* record(int i) const {
        return data.data() + kHeaderFloats + count(kRectCount) * kRectFloats +
               count(kDroppedCount) + i * kRecordFloats;
    }
    const float* band(int i) const { return record(records()) + i * kBandFloats; }
};

// Frame after frame for one page: it remembers the rasters it named and the last frame's
// records, to say what changed.
class CanvasFrames {
  public:
    // The frame of `list` for a canvas of canvas_w x canvas_h pixels, which holds the last
    // frame built. Items that cannot reach the view, are fully transparent or thinner than
    // half a pixel get no record.
    void build(const RenderList& list, int canvas_w, int canvas_h, CanvasFrame& out);

    ArtIds& art() { return art_; }

  private:
    struct Known {
        int number = 0;
        std::uint64_t last_used = 0;
    };
    int raster_number(const RasterKey& key);
    void add_sprite(const DrawSprite& s, const ViewTransform& t);
    void add_spark(const DrawParticle& d, const ViewTransform& t);
    float* add_record(const RasterKey& key, const Rgba& colour);

    ArtIds art_;
    RasterSizes sizes_;
    std::unordered_map<RasterKey, Known, RasterKeyHash> rasters_;
    int next_raster_ = 0;
    std::vector<float> dropped_;
    int canvas_w_ = -1, canvas_h_ = -1;
    FrameChanges changes_;
    // This frame's records as they are made, and the last frame's, with where each item's lie.
    std::vector<float> records_, last_records_;
    // Each item's records: where they start in records_ and how many numbers they take.
    std::vector<std::pair<std::size_t, std::size_t>> spans_, last_spans_;
};

// A canvas pixel (y down) to the world, through the letterboxed view; points on the bars land
// outside the view, as they do in the window.
Vec2 canvas_to_world(const Camera& camera, int canvas_w, int canvas_h, float px, float py);
// The other way, for tests that touch a world point.
Vec2 world_to_canvas(const Camera& camera, int canvas_w, int canvas_h, Vec2 world);

} // namespace lm::web
