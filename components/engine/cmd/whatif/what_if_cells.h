// The cells and values the what-if commands collect: the input positions of
// a data table, the current values of a scenario's changing cells, the
// results of each scenario, values and styles of listed cells, and the
// header and row texts the advanced filter compares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// (sheet, row, column) of each cell of row `row` from `first_col` to
// `last_col`, inclusive; the twin walks column `col` from `first_row` to
// `last_row`.
std::vector<SheetCellRef> data_table_input_cells(std::uint32_t sheet, std::uint32_t row, std::uint32_t first_col,
                                                 std::uint32_t last_col);
std::vector<SheetCellRef> data_table_column_input_cells(std::uint32_t sheet, std::uint32_t col, std::uint32_t first_row,
                                                        std::uint32_t last_row);

// The current value of each changing cell, as a scenario stores it
// (`what_if_value_to_json`).
std::vector<kg::Json> scenario_changing_values(const Sheet& sheet, const std::vector<CellRef>& cells);

// For each scenario's inputs, in order, the values of the result cells
// computed on the what-if copy with those inputs in place.
std::vector<std::vector<Value>> scenario_result_values(WhatIfFrame& frame,
                                                       const std::vector<std::vector<WhatIfInput>>& scenarios,
                                                       const std::vector<SheetCellRef>& result_cells);

// The current values, and the effective style ids, of a list of cells, in
// list order.
std::vector<Value> cell_values_at(const Sheet& sheet, const std::vector<CellRef>& cells);
std::vector<std::uint32_t> cell_styles_at(const Sheet& sheet, const std::vector<CellRef>& cells);

// The shown texts of one row's cells from `first_col` to `last_col`: the
// header texts trimmed of white space at both ends, a data row's as shown.
std::vector<std::string> advanced_filter_header_texts(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                      std::uint32_t first_col, std::uint32_t last_col);
std::vector<std::string> advanced_filter_row_texts(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                   std::uint32_t first_col, std::uint32_t last_col);

}  // namespace kg::sheet
