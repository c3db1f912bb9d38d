// Slicers at work: the buttons of a slicer (its table column's distinct
// shown texts, each marked selected or not) and its selection written into
// the sheet's AutoFilter as the criterion of its column. The grid view draws
// and hit-tests a slicer's buttons from slicer_items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/workbook/drawings.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The texts the table column shows in its data rows, top to bottom: empty
// texts skipped, and a text whose full Unicode lower case equals that of
// one already taken skipped (the first spelling seen is kept). Empty when
// the sheet, the table or the column is missing.
std::vector<std::string> column_distinct_values(const Workbook& workbook, std::uint32_t sheet,
                                                std::string_view table, std::string_view column);

// (text, selected) for each item text in order: selected when the slicer
// has no selection list, or its list holds the text ignoring ASCII case
// (an empty list selects nothing).
std::vector<std::pair<std::string, bool>> mark_selected_slicer_items(std::vector<std::string> items, const Slicer& slicer);

// (text, selected) for each of column_distinct_values of the slicer's table
// and column: selected when the slicer has no selection or one holding the
// text, ASCII case-insensitively.
std::vector<std::pair<std::string, bool>> slicer_items(const Workbook& workbook, std::uint32_t sheet,
                                                       const Slicer& slicer);

// Writes the selection of the slicer with that id into the sheet's
// AutoFilter (made over the table's range when the sheet has none) as the
// Values criterion of its column (none when nothing is selected), then
// applies the filter. Nothing when the slicer, its table or column is missing.
void apply_slicer_filter(Workbook& workbook, std::uint32_t sheet, std::uint32_t slicer_id);

// Whether the sheet's AutoFilter can hold the slicer's selection: the sheet
// has none, or it lies over the slicer's table and covers its column (a
// filter elsewhere would take the criterion on one of its own columns).
bool sheet_filter_takes_slicer(const Sheet& sheet, const Slicer& slicer);

// The sheet column of the slicer's table column; none when the table or
// the column is missing from the sheet.
std::optional<std::uint32_t> slicer_sheet_column(const Sheet& sheet, const Slicer& slicer);

// The AutoFilter column offset of a sheet column: 0 left of the filter range.
std::uint32_t autofilter_offset(const AutoFilter& filter, std::uint32_t sheet_col);

}  // namespace kg::sheet
