// The plain text of copied cells (tab-separated, one line per row) and the
// status-bar figures of a selection.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "components/core/cell_ref.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// At most 2,000,000 cells: a larger range keeps its top-left corner and is
// cut to 2,000 rows and 1,000 columns (never widened).
RangeRef clamp_range_cells(const RangeRef& range);

// The display texts of the range's cells: tabs between cells, a line feed
// after every row, hidden rows left out; a text holding a tab, a line feed or
// a double quote is quoted with its quotes doubled.
std::string range_to_clipboard_text(const Workbook& workbook, std::uint32_t sheet, const RangeRef& range);

struct SelectionStats {
    std::optional<double> average;  // present when a number was counted
    std::uint64_t count = 0;          // non-empty cells
    std::uint64_t numeric_count = 0;  // numbers among them
    double sum = 0;
    double min = 0;  // 0 when no number was counted
    double max = 0;
};

// Counts every visible non-empty position of the ranges once, stored cells
// and spilled values alike; only the used area is walked.
SelectionStats selection_statistics(const Sheet& sheet, std::span<const RangeRef> ranges);

}  // namespace kg::sheet
