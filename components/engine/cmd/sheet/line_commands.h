// The cores of the row and column commands: inserting and deleting whole
// lines inside one edit transaction, their argument reading and protection
// check.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/rewrite/reference_rewrites.h"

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

CmdResult insert_rows_or_columns(Engine& engine, const kg::Json& args, EditAxis axis);
CmdResult delete_lines_or_cells(Engine& engine, const kg::Json& args, EditAxis axis);

// Empties the engine clipboard when it was filled from the active document.
void forget_clipboard_of_active_workbook(Engine& engine);

}  // namespace kg::sheet
