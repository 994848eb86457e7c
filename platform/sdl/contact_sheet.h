#pragma once
// One picture of the whole game: a row per scene, a few moments of its play per row, labelled.
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace lm::sdl {

struct SheetCell {
    std::string caption; // under the picture, e.g. "start 1.5 s"
    Image picture;       // drawn at kSheetCellW x kSheetCellH (scaled if it is another size)
};

struct SheetRow {
    std::string label; // at the row's left, e.g. "Stage 4"
    std::vector<SheetCell> cells;
};

// The layout, in pixels: a title band on top, then one row after another, each a label column
// and its cells with their captions.
inline constexpr int kSheetCellW = 360, kSheetCellH = 240;
inline constexpr int kSheetLabelW = 150, kSheetCaptionH = 24, kSheetGap = 10, kSheetTitleH = 48;
inline constexpr int kSheetRowH = kSheetCellH + kSheetCaptionH + kSheetGap;

// Where the picture of cell `column` of row `row` starts.
inline int sheet_cell_x(int column) { return kSheetLabelW + column * (kSheetCellW + kSheetGap); }
inline int sheet_cell_y(int row) { return kSheetTitleH + row * kSheetRowH; }

// The whole sheet; as wide as the longest row. Empty when there are no rows.
Image compose_sheet(const std::string& title, const std::vector<SheetRow>& rows);

} // namespace lm::sdl
