// What the list commands (sort, AutoFilter, subtotals, remove duplicates)
// share: the list they work on, whether its first row is a header, and the
// column arguments they read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;
struct Workbook;
struct Sheet;

// The list on the active sheet: `range` when given; else the table at the
// active cell without its totals row; else a selection of more than one cell
// cut to the used range; else the current region of the active cell.
kg::Result<RangeRef, CmdError> resolve_data_range(const Engine& engine, const kg::Json& args);
// The first row is a header: the table's own flag; never for one row; else
// a text over a non-text or a bold cell over a plain one (or the reverse).
bool detect_header_row(const Workbook& workbook, const Sheet& sheet, const RangeRef& range);

// What a protected active sheet lets the list commands do, by the allowances
// its protection keeps: sorting needs `sort` (the cells sorted must still be
// unlocked, which the edit transaction checks); filtering with the sheet's
// AutoFilter needs `autofilter`; turning an AutoFilter on or off is never
// allowed. The refusal, or none.
enum class ListAction : std::uint8_t { Sort, UseAutoFilter, SetAutoFilter };
std::optional<CmdError> protection_refusal(const Engine& engine, ListAction action);

// A column argument: 1 to 3 letters (leading "$" ignored) as an absolute
// column, or a non-negative integer as an offset from `first`; none when
// neither (or past the last column).
std::optional<std::uint32_t> column_arg(const kg::Json& value, std::uint32_t first);

}  // namespace kg::sheet
