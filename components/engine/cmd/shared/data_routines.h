// Routines of the data, forecast, insert and review commands: list items of
// a list validation, table header texts, forecast positions and chart
// series, the allow-edit range listing, and the table-header scan.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "core/cell_ref.h"
#include "engine/workbook/charts.h"
#include "engine/workbook/workbook.h"

namespace cellforge {

class OpenWorkbook;

// Split at ",", each piece trimmed, empty pieces left out.
std::vector<std::string> validation_list_items(std::string_view source);
// Display texts of the header cells first..last (errors as their literal).
std::vector<std::string> table_header_texts(const Sheet& sheet, std::uint32_t row, std::uint32_t first_col,
                                            std::uint32_t last_col);
std::vector<CellRef> forecast_positions_in_column(std::uint32_t col, std::uint32_t first_row, std::uint32_t last_row);
std::vector<CellRef> forecast_positions_in_row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col);
// One series per result column of a forecast table (timeline in column A,
// headers in row 1, data from row 2); the confidence bounds after the
// third column are lines when asked.
std::vector<Series> forecast_chart_series(std::string_view sheet_ref, std::uint32_t first_col, std::uint32_t last_col,
                                          std::uint32_t last_row, bool bounds_as_lines);
// [{title, range, password, unlocked}] of the sheet's allow-edit ranges.
kg::Json edit_ranges_json(const Sheet& sheet, const OpenWorkbook& document);

struct HeaderRow {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    friend bool operator==(const HeaderRow&, const HeaderRow&) = default;
};
// The header rows of every table that shows one, sheet by sheet.
std::vector<HeaderRow> table_header_ranges(const Workbook& workbook);
// The cells of each range, row by row.
std::vector<CellRef> range_list_cells(const std::vector<RangeRef>& ranges);
std::map<std::string, std::size_t> table_column_index_map(const std::vector<TableColumn>& columns);

}  // namespace cellforge
