// The two edit bodies of the solver commands: what they write into the edit
// transaction's workbook copy once the solve and the reports are computed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/cmd/solver/solver_model.h"
#include "components/engine/lib/edit_transaction.h"

namespace kg::sheet {

struct SolverWriteBack {
    bool keep = false;  // set only when a solution exists and the command keeps it
    std::optional<std::vector<double>> solution;
    std::uint32_t sheet = 0;
    std::vector<CellRef> variable_cells;
    bool save_model = false;
    const SolverModel* model = nullptr;
};

// The kept solution as constants (keeping each cell's effective style, a
// negative zero as 0, a value that is not finite as #NUM!), reported as
// changed cells; then the saved names.
CmdResult edit_txn_solver(EditContext& ctx, const SolverWriteBack& write);

struct SolverReportCell {
    Value value;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    bool bold = false;
};

struct SolverReportSheet {
    std::string name;
    std::vector<SolverReportCell> cells;
};

// New sheets at `insertion` onward, in order; sheet-scoped names and the
// active sheet at or after it move up, so the same sheet stays active.
CmdResult edit_txn_solver_report(EditContext& ctx, const std::vector<SolverReportSheet>& sheets,
                                 std::uint32_t insertion);

}  // namespace kg::sheet
