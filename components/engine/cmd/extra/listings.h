// The JSON lists of the automation, window and connection commands:
// recorded steps, the stored scripts, the open windows, the tables as data
// connections and the rows of an imported file's used range.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {

// The log entries after the first `mark` (the log's length when recording
// began), in order, without those of "automate." commands (recording and
// script runs): [{"command": id, "params": the logged arguments}, ...].
kg::Json recorded_actions_json(std::span<const CommandLogEntry> log, std::size_t mark);
// One {"name", "steps"} per script of the store, by name in byte order;
// "steps" is the length of an array value, else 0.
kg::Json script_list_json(const kg::Json& store);
// One {"index", "title", "active", "hidden"} per open workbook, in order.
kg::Json window_list_json(const Engine& engine);
// One {"name", "sheet", "range", "rows"} per table, sheets in order and
// tables as stored; "rows" is the range's row count less one (0 for a
// header-only table).
kg::Json table_connections_json(const Workbook& workbook);
// The cells of one row from the first to the last column, each in its
// preview form (empty and non-finite numbers null, numbers, booleans, else
// the display text); and such rows from the first to the last row.
kg::Json range_row_json(const Sheet& sheet, std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col);
std::vector<kg::Json> range_rows_json(const Sheet& sheet, std::uint32_t first_row, std::uint32_t last_row,
                                      std::uint32_t first_col, std::uint32_t last_col);

}  // namespace kg::sheet
