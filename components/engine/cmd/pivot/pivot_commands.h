// The pivot module's routines and the lookups they share. Each routine takes
// the engine and the arguments (an object); the module's catalog binds them
// to their ids. Nothing outside the module includes this header except its
// tests: other code runs a command through execute_command.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {

class Engine;
struct PivotSource;

// Where a PivotTable lives: its sheet and its place in that sheet's list.
struct PivotAddress {
    std::uint32_t sheet = 0;
    std::size_t index = 0;
};

// The PivotTable a command works on. `pivot` (a name, ASCII
// case-insensitive, or a non-negative integer id) is looked for on the
// active sheet first, then on the others in order; without it, the first
// PivotTable of the active sheet whose report holds the active cell, else
// the last one of that sheet. Reads only `pivot`; changes nothing.
kg::Result<PivotAddress, CmdError> resolve_pivot_arg(const Engine& engine, const kg::Json& args);

// The `replace` argument of the commands that write a report: only JSON true
// counts.
bool pivot_replace_arg(const kg::Json& args);

// The JSON description of one PivotTable for the listing commands; a sheet
// index past the sheets gives an empty sheet name.
kg::Json describe_pivot_table(const Workbook& workbook, std::uint32_t sheet, const PivotTable& pivot);
// One entry per source field: name, numeric, date, up to five samples and
// the areas that use it.
std::vector<kg::Json> pivot_source_field_entries(const Workbook& workbook, const PivotSource& source,
                                                 const PivotTable& pivot);

CmdResult cmd_pivot_list(Engine& engine, kg::Json args);
CmdResult cmd_pivot_fields(Engine& engine, kg::Json args);

}  // namespace kg::sheet
