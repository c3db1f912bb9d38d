// The small JSON records read-only commands answer with: selection
// statistics, watched cells, precedent and dependent traces, error-checking
// texts, find results, theme colours, the rows of an
// imported JSON array, and the preview of one cell value. Sheets are named
// from the workbook's sheet list by index; an index past it gives null (an
// empty name in the error-checking texts).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/calc/eval/eval_types.h"
#include "components/calc/recalc/cell_key.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/model/display/clipboard_text.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// {count, numeric, sum, min, max, average}; a number that is not finite, and
// an absent average, as null.
kg::Json serialize_selection_stats(const SelectionStats& stats);

// One {cell, value, formula} per stored reference text. The sheet is the one
// named before the last "!" (ASCII case-insensitive), else the active sheet;
// an address that is not exactly one A1 cell reads as A1. `value` is the
// cell's display text, `formula` "=" and its formula or null; both null when
// the sheet index is not valid.
kg::Json watch_entries_json(const Workbook& wb, std::span<const std::string> references);

// One {sheet, range} per precedent area.
kg::Json precedent_ranges_json(const Workbook& wb, std::span<const Area> areas);
// One {sheet, cell} per dependent cell.
kg::Json dependent_cells_json(const Workbook& wb, std::span<const CellKey> cells);
// "Sheet name!B7" per cell, the name bare (never quoted).
kg::Json error_cell_texts(const Workbook& wb, std::span<const CellKey> cells);

// One match of a find: its sheet, cell and matched text.
struct FoundCell {
    std::uint64_t sheet = 0;
    CellRef at;
    std::string text;
};
// One {sheet, cell, value} per match.
kg::Json find_results_json(const Workbook& wb, std::span<const FoundCell> found);

// "#RRGGBB" per theme colour, in theme order.
kg::Json theme_color_texts(const Theme& theme);

// The header texts as JSON strings.
std::vector<kg::Json> getdata_header_json(std::span<const std::string> keys);
// A row object's members in header order: a copy of each, null where the key
// is missing or the row is not an object.
std::vector<kg::Json> getdata_row_values(const kg::Json& row, std::span<const std::string> keys);

// A cell value as a preview shows it: null (empty or not finite), a number,
// a boolean, else the value's display text.
kg::Json cell_preview_json(const Value& value);

}  // namespace kg::sheet
