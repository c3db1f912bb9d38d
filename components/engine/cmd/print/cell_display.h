// What the page renderer draws for one cell: its style after table and
// conditional formatting, the resolved background, the value and the text
// the number format gives it. Layout (fitting General numbers to the
// column, "#" overflow, the fill repeated across the cell's width, wrapping,
// text running into neighbours) belongs to the drawing step, not to these
// records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/calc/condformat/conditional_format.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/model/display/reached_cells.h"
#include "components/model/workbook/style.h"
#include "components/numfmt/format_render.h"
#include "components/numfmt/number_format.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct CellPrintRecord {
    CellRef at;
    Value value;                       // cell_value_at (spilled values included)
    bool spilled = false;              // the value comes from a neighbour's spill
    Style style;                       // table and rule formatting applied
    std::optional<Rgb8> fill_color;    // the resolved background
    std::optional<CfDataBar> data_bar;
    std::optional<CfIcon> icon;        // a rule's icon, drawn left of the text
    bool rule_font_color = false;      // a conditional-format rule set the font colour
    std::string text;                  // the value through the number format; "" when nothing is shown
    std::optional<FormatColor> format_color;  // the colour of the format's section that made `text`
    std::optional<FormatFill> fill;    // the format's repeated character, at its place in `text`
};

// One cell's record. `cache` holds the rule figures of this sheet while a
// page is rendered (the same cache for every cell of the sheet). A cell no
// table or rule reaches (`reached` false, as ReachedCells finds it) takes
// its style's look without looking them up.
CellPrintRecord render_cell_display(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                    std::uint32_t col, CfStatsCache& cache, bool reached = true);

// The page renderer's test: a value, a spilled value, a fill, a border or a
// data bar to draw.
bool cell_display_is_drawable(const CellPrintRecord& record);

// The record of one position of a page, when there is something to draw for
// it or the position is on the page's list of positions always drawn.
std::optional<CellPrintRecord> page_cell_display(const Workbook& workbook, std::uint32_t sheet, CellRef at,
                                                 const std::set<CellRef>& always_drawn, CfStatsCache& cache,
                                                 bool reached = true);
// The records of the listed cells, in list order, that the page renderer's
// test (`page_cell_display`) keeps; one conditional-format cache for all,
// made from `rules` (the sheet's rules worked out for a whole print job)
// when given. With `reached` (the page's, found once) only the cells it
// holds look up tables and rules.
std::vector<CellPrintRecord> rendered_cells(const Workbook& workbook, std::uint32_t sheet,
                                            const std::vector<CellRef>& cells, const std::set<CellRef>& always_drawn,
                                            const CfCoverCache* rules = nullptr,
                                            const ReachedCells* reached = nullptr);

// The flat colour of a fill: none without a pattern, fg for solid, else per
// channel (fg + 3 x bg) / 4 with a missing fg black and a missing bg white.
std::optional<Rgb8> print_fill_color(const Fill& fill, const Theme& theme);

}  // namespace kg::sheet
