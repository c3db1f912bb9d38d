// Painting a visible block of cells: fills, gridlines, conditional-format
// visuals (colour scales, data bars, icons), the text with its number
// format, font, alignment, wrap and overflow into empty neighbours, merges,
// borders and sparklines. Only the block is visited.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "components/calc/condformat/conditional_format.h"
#include "components/model/workbook/border_joins.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

struct GridColors {
    toolkit::Color background = toolkit::Color::rgb(0xFFFFFF);
    toolkit::Color gridline = toolkit::Color::rgb(0xE1E1E1);
    // Paints the sheet behind a stretch that overflowing text covers (its
    // gridlines hidden) where the sheet shows more than the background
    // colour there (a background picture); unset, the colour fills it.
    std::function<void(const toolkit::Painter&, toolkit::Rect)> cover;
};

// A formula as Show Formulas paints it, given its stored text ("=SUM(A1,B1)"):
// the window's editors show it in the interface's formula form (Spanish
// names and ";" under the Spanish interface); empty, it is painted as stored.
using ShownFormulaText =
    std::function<std::string(const Workbook& workbook, std::uint32_t sheet, std::string_view stored)>;

// The rows and columns just past a block's edges where the panes beside it
// show other cells (frozen panes): their borders join the block's lines at
// the edge as in a sheet without frozen panes, and the lines along the edge
// are drawn by both panes alike, each inside its own clip.
struct PaneNeighbours {
    std::optional<std::uint32_t> row_above, row_below, col_left, col_right;
};

// The texts keep to `text_clip` instead of the painter's clip when given
// (the page view lets them reach a little past a page's printable area).
void paint_cells(const toolkit::Painter& painter, const GridLayout& layout, const Workbook& workbook,
                 std::uint32_t sheet_index, CfStatsCache& cache, std::uint32_t r0, std::uint32_t r1, std::uint32_t c0,
                 std::uint32_t c1, const GridColors& colors, std::optional<toolkit::Rect> text_clip = std::nullopt,
                 const ShownFormulaText& formula_text = {}, const PaneNeighbours& around = {});

// One border line of a style along a segment. A level or upright line is
// set on the device pixel grid: its centre on a pixel's middle when its
// width is odd, on a pixel edge when even, its ends on pixel edges.
void paint_border_line(const toolkit::Painter& painter, toolkit::Point from, toolkit::Point to, BorderStyle style,
                       toolkit::Color color);
// The same with its ends moved along it where it meets other borders
// (`BorderJoins`): `start` at `from`, `end` at `to`, positive outward. A
// line drawn in pieces keeps one pattern of dashes or dots when each piece
// is given where the pattern begins (`pattern_start`: an x for a level
// line, a y for an upright one, on the pixel grid); unset, it begins at
// the piece's start.
void paint_border_line(const toolkit::Painter& painter, toolkit::Point from, toolkit::Point to, BorderStyle style,
                       toolkit::Color color, EndShift start, EndShift end,
                       std::optional<double> pattern_start = std::nullopt);

}  // namespace kg::sheet::ui
