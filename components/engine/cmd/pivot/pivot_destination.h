// Where insert.pivotTable puts its report: the `destination` (or
// `location`) argument read as "new" or as a sheet-qualified address, and
// the two ways it can fail, each as that command's invalid-parameters error.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The sheet's index, or "no sheet named `name`" when there is none.
kg::Result<std::uint32_t, CmdError> require_destination_sheet(std::optional<std::uint32_t> index,
                                                              std::string_view sheet_name);
// The reference's top-left cell, or "not a cell: `destination`" when the
// address did not read as a reference.
kg::Result<CellRef, CmdError> require_destination_cell(const std::optional<RangeRef>& reference,
                                                       std::string_view destination);

struct PivotDestination {
    std::uint32_t sheet = 0;
    CellRef cell;
    friend bool operator==(const PivotDestination&, const PivotDestination&) = default;
};
// None for a new sheet (no destination, an empty one or "new" in any ASCII
// case, blanks trimmed); else the named sheet (the active one without a
// sheet name) and the address's top-left cell. The sheet is checked first.
kg::Result<std::optional<PivotDestination>, CmdError> read_pivot_destination(const Workbook& workbook,
                                                                             std::uint32_t active_sheet,
                                                                             const kg::Json& args);

}  // namespace kg::sheet
