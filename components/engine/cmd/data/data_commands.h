// The data module's routines: sorting, the AutoFilter, remove duplicates,
// text to columns, outline groups, subtotals, data validation and flash
// fill. Each takes the engine and the arguments (an object); the module's
// catalog binds them to their ids. Nothing outside the module includes this
// header: other code runs a command through execute_command.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_data_sort_ascending(Engine& engine, kg::Json args);
CmdResult cmd_data_sort_descending(Engine& engine, kg::Json args);
CmdResult cmd_data_sort(Engine& engine, kg::Json args);
CmdResult cmd_data_filter(Engine& engine, kg::Json args);
CmdResult cmd_data_filter_by(Engine& engine, kg::Json args);
CmdResult cmd_data_clear_filter(Engine& engine, kg::Json args);
CmdResult cmd_data_reapply(Engine& engine, kg::Json args);
// The key of a row for data.removeDuplicates: each key cell's text under its
// own number format, lower-cased by the full Unicode mapping; rows with equal
// keys are duplicates (letter case ignored, formatted values compared).
std::vector<std::string> duplicate_key_texts(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                             std::span<const std::uint32_t> key_columns);
// The stored cells `taken` from the block that lie in a kept row (`kept`, in
// order), each moved to its row once the kept rows close up from `first`.
std::vector<PlacedCell> kept_row_cells(std::vector<PlacedCell> taken, std::span<const std::uint32_t> kept,
                                       std::uint32_t first);
CmdResult cmd_data_remove_duplicates(Engine& engine, kg::Json args);
// The values `data.filterBy` selects, each as the text a user would type
// (null empty, TRUE/FALSE, shortest numbers, strings as they are, arrays and
// objects as JSON text).
std::vector<std::string> filter_by_values(const kg::Json& values);
CmdResult cmd_data_text_to_columns(Engine& engine, kg::Json args);
CmdResult cmd_data_validation(Engine& engine, kg::Json args);
CmdResult cmd_data_validate(Engine& engine, kg::Json args);
CmdResult cmd_data_circle_invalid(Engine& engine, kg::Json args);
CmdResult cmd_data_group(Engine& engine, kg::Json args);
CmdResult cmd_data_ungroup(Engine& engine, kg::Json args);
CmdResult cmd_data_hide_detail(Engine& engine, kg::Json args);
CmdResult cmd_data_show_detail(Engine& engine, kg::Json args);
CmdResult cmd_data_show_levels(Engine& engine, kg::Json args);
CmdResult cmd_data_subtotal(Engine& engine, kg::Json args);
CmdResult cmd_data_flash_fill(Engine& engine, kg::Json args);

}  // namespace kg::sheet
