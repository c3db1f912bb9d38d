// The scans the table-header refresh of every edit transaction runs (and the
// commands that walk formulas or table headers): the header rows of the
// tables, a table's column positions by name, a
// position tested against ranges of several sheets, and the walk over a
// sheet's formula cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct HeaderRow {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    friend bool operator==(const HeaderRow&, const HeaderRow&) = default;
};
// The header rows of every table that shows one, sheet by sheet.
std::vector<HeaderRow> table_header_ranges(const Workbook& workbook);
// Each column's name (exact text) with its position.
std::map<std::string, std::size_t> table_column_index_map(const std::vector<TableColumn>& columns);

// (sheet, range) pairs; bounds inclusive, other sheets never match.
bool cell_in_sheet_ranges(std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                          const std::vector<std::pair<std::uint32_t, RangeRef>>& ranges);

struct FormulaCell {
    CellRef at;
    SharedFormula formula;
};
// The first formula cell after `after` (from the start when none), in
// storage order (bands, then row and column).
std::optional<FormulaCell> next_formula_cell(const Sheet& sheet, std::optional<CellRef> after);

}  // namespace kg::sheet
