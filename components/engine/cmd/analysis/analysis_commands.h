// The analysis module's routine and the edit body that writes a tool's
// report. The catalog binds the routine to its id; nothing outside the
// module includes this header: other code runs the command through
// execute_command.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;
struct EditContext;
struct Sheet;

CmdResult cmd_data_analysis_tool_pak(Engine& engine, kg::Json args);

// What the edit writes: the block of values relative to `origin` on `sheet`
// (a sheet appended first when `new_sheet` is given), after emptying
// `clear_cells`.
struct AnalysisToolOutput {
    using Offset = std::pair<std::uint32_t, std::uint32_t>;
    std::optional<std::string> new_sheet;
    std::uint32_t sheet = 0;
    CellRef origin;
    std::map<Offset, Value> values;
    std::vector<Offset> percent_cells;
    std::vector<CellRef> clear_cells;
};

// For each offset of an output block placed at `origin`, the target cell
// and the effective style id found there (so the writer keeps its format).
std::vector<std::pair<CellRef, std::uint32_t>> output_cell_styles(const Sheet& sheet, CellRef origin,
                                                                  const std::vector<AnalysisToolOutput::Offset>& offsets);

// Fails with "no such sheet" for a sheet index not in the copy.
CmdResult edit_txn_analysis_tool(EditContext& ctx, const AnalysisToolOutput& output);

}  // namespace kg::sheet
