// Building a PivotTable's report from its definition and the current
// source: a grid of cells with a role per row and per cell, the rows that
// hold leaf values and the series a bound chart draws. Changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/engine/cmd/pivot/pivot_items.h"

namespace kg::sheet {

// Row roles.
enum : std::uint8_t {
    kPivotRowItem = 0,
    kPivotRowParent = 1,
    kPivotRowFilter = 2,
    kPivotRowSeparator = 3,
    kPivotRowHeader = 4,
    kPivotRowSubtotal = 6,
    kPivotRowGrandTotal = 7,
    kPivotRowPlaceholder = 8,
};
// Cell roles.
enum : std::uint8_t {
    kPivotCellCaption = 1,
    kPivotCellRowLabel = 2,
    kPivotCellColumnLabel = 3,
    kPivotCellValue = 4,
    kPivotCellSubtotal = 5,
    kPivotCellGrandTotal = 6,
    kPivotCellFilter = 7,
    kPivotCellPlaceholder = 8,
};

struct PivotReport {
    ReportGrid grid;
    std::vector<std::size_t> value_rows;  // rows of leaf lines
    std::vector<std::pair<std::uint32_t, std::string>> series;  // (grid column, name)
    bool has_categories = false;
    std::uint32_t category_column = 0;
    std::uint32_t page_rows = 0;  // rows above the first header row
    std::uint32_t width = 0;
};

kg::Result<PivotReport, std::string> build_pivot_report(const Workbook& workbook, const PivotTable& definition,
                                                        std::uint32_t sheet);

// The label text make_pivot_item gives the value.
std::string pivot_item_label(const Workbook& workbook, const Value& value, PivotDateGroup group,
                             std::string_view number_format);
Value pivot_divide(const Value& value, const Value& divisor);

// The number format of one value field's report cells: a percentage show-as
// takes the field's own format or "0.00%"; rank the field's own or none;
// otherwise the field's own, else (not for count and countNumbers) the
// format of its source column unless that is "General", the field is
// calculated (no column) or the column is past the list.
std::optional<std::string> value_field_format(const PivotValue& value, std::optional<std::size_t> source_column,
                                              std::span<const std::string> source_formats);

}  // namespace kg::sheet
