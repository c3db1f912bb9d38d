// The cores of the row and column commands: inserting and deleting whole
// lines inside one edit transaction, their argument reading and protection
// check.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {

class Engine;

struct LineTarget {
    std::uint32_t start = 0;
    std::uint32_t count = 1;
};

// "rows" (or "cols"), else "range", else the selection's primary range;
// "count" overrides the span's length, 0 counting 1.
kg::Result<LineTarget, CmdError> read_line_target(const Engine& engine, const kg::Json& args, EditAxis axis);

// A protected sheet refuses unless its flag for this edit is set; a deletion
// also needs every line style and stored cell of the block unlocked.
kg::Result<bool, CmdError> check_line_edit_protection(const Engine& engine, std::uint32_t sheet, EditAxis axis,
                                                     std::uint32_t start, std::uint32_t count, bool insert);

inline constexpr std::string_view kTableShiftText =
    "This operation isn't allowed: it would shift cells in a table on your worksheet.";

// Whether a shift of the cells of `r` (down or up; right or left when
// `horizontal`) would move part of the table: cells of some of its rows or
// columns only, or, for a deletion, its header row without the whole table
// (which would leave its first data row claiming to be the header). Whole
// rows deleted through the table are a deletion that takes every column.
bool table_blocks_shift(const Table& table, const RangeRef& r, bool horizontal, bool insert);

CmdResult insert_rows_or_columns(Engine& engine, const kg::Json& args, EditAxis axis);
CmdResult delete_lines_or_cells(Engine& engine, const kg::Json& args, EditAxis axis);

// Empties the engine clipboard when it was filled from the active document.
void forget_clipboard_of_active_workbook(Engine& engine);

}  // namespace kg::sheet
