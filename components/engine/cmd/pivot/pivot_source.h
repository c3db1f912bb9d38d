// Finding and reading a PivotTable's source: the reference text (table
// name, A1 range with optional sheet, whole columns or rows, defined name)
// resolved to a rectangle, then its header row turned into unique field
// names and the rows below into records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The source read for one report; built anew for every report.
struct PivotSource {
    std::vector<std::string> names;    // unique, ASCII case-insensitively
    std::vector<std::string> formats;  // number-format code per field
    std::vector<bool> numeric;         // some value, and every value a number
    std::vector<bool> dates;           // numeric with a date or time format
    std::vector<std::vector<Value>> records;  // rows with at least one value
    std::uint32_t sheet = 0;
    RangeRef range;  // its first row is the header row
};

// Failures are the message texts shown to the user.
kg::Result<std::pair<std::uint32_t, RangeRef>, std::string> resolve_pivot_source_range(
    const Workbook& workbook, std::string_view source, std::uint32_t default_sheet, int depth = 0);
kg::Result<PivotSource, std::string> read_pivot_source(const Workbook& workbook, std::string_view source,
                                                       std::uint32_t default_sheet);

// The unique names the header texts become: Sales, sales, SALES give
// Sales, sales2, SALES3.
std::vector<std::string> unique_pivot_field_names(const std::vector<std::string>& headers);

}  // namespace kg::sheet
