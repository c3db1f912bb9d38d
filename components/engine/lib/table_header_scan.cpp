/*
 * Read-only scans over a workbook's tables and cells: two build fresh containers, one answers a
 * membership test and one steps from formula to formula. No state is kept between calls, so a walk
 * goes on by passing the position last found back in as `after`, until nothing is returned.
 */
#include "components/engine/lib/table_header_scan.h"

#include <algorithm>

namespace kg::sheet {

std::vector<HeaderRow> table_header_ranges(const Workbook& workbook) {
    std::vector<HeaderRow> out;
    for (std::uint32_t s = 0; s < workbook.sheet_count(); ++s) {
        for (const Table& t : workbook.sheet(s).tables) {
            if (t.header_row) out.push_back(HeaderRow{s, t.range.start.row, t.range.start.col, t.range.end.col});
        }
    }
    return out;
}

std::map<std::string, std::size_t> table_column_index_map(const std::vector<TableColumn>& columns) {
    std::map<std::string, std::size_t> out;
    // emplace leaves an existing entry alone, so of two columns with the same name the first
    // position is kept.
    for (std::size_t i = 0; i < columns.size(); ++i) out.emplace(columns[i].name, i);
    return out;
}

bool cell_in_sheet_ranges(std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                          const std::vector<std::pair<std::uint32_t, RangeRef>>& ranges) {
    for (const auto& [s, range] : ranges) {
        if (s == sheet && range.contains(CellRef{row, col})) return true;
    }
    return false;
}

std::optional<FormulaCell> next_formula_cell(const Sheet& sheet, std::optional<CellRef> after) {
    std::optional<FormulaCell> found;
    // The range opens at column 0 of the row of `after`, so cells already passed come round again.
    // After B3 it starts at A3, and the comparison below skips A3 and B3.
    const RangeRef from{{after ? after->row : 0, 0}, {kLastRow, kLastCol}};
    sheet.cells.for_each_in_range(from, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (after && CellRef{row, col} <= *after) return true;
        if (!cell.formula) return true;
        found = FormulaCell{{row, col}, cell.formula};
        return false;
    });
    return found;
}

}  // namespace kg::sheet
