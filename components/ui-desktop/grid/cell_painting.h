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

// The texts keep to `text_clip` instead of the painter's clip when given
// (the page view lets them reach a little past a page's printable area).
void paint_cells(const toolkit::Painter& painter, const GridLayout& layout, const Workbook& workbook,
                 std::uint32_t sheet_index, CfStatsCache& cache, std::uint32_t r0, std::uint32_t r1, std::uint32_t c0,
                 std::uint32_t c1, const GridColors& colors, std::optional<toolkit::Rect> text_clip = std::nullopt,
                 const ShownFormulaText& formula_text = {});

// One border line of a style along a segment.
void paint_border_line(const toolkit::Painter& painter, toolkit::Point from, toolkit::Point to, BorderStyle style,
                       toolkit::Color color);
// The same with its ends moved along it where it meets other borders
// (`BorderJoins`): `start` at `from`, `end` at `to`, positive outward.
void paint_border_line(const toolkit::Painter& painter, toolkit::Point from, toolkit::Point to, BorderStyle style,
                       toolkit::Color color, EndShift start, EndShift end);

}  // namespace kg::sheet::ui
