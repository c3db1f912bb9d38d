// Turning what a user types, or a JSON argument, into the content of a cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/cell.h"

namespace kg::sheet {

struct EditContext;

// The cell the input makes at (sheet, row, col) of the working copy, or
// none ("no cell": the caller removes the cell). Reads the workbook only;
// styles it needs are interned into the working copy's style table. A
// formula missing its last closing parentheses gets them, as typing does,
// unless `close_parens` is false (a replacement: a text that does not parse
// is refused).
kg::Result<std::optional<Cell>, CmdError> cell_content_from_input(std::string_view input, std::uint32_t sheet,
                                                                   std::uint32_t row, std::uint32_t col,
                                                                   EditContext& ctx, bool close_parens = true);
// null "", booleans "TRUE"/"FALSE", numbers their JSON text, strings as
// they are, arrays and objects their compact JSON text.
std::string json_to_cell_input(const kg::Json& value);

}  // namespace kg::sheet
