/*
 * Evaluates trial inputs on copies of a workbook. A frame is made once from the open document, and
 * each evaluation then copies the frame's workbook, sets the inputs, recalculates from the changed
 * cells and reads the outputs, so one trial's values do not stay in the frame's workbook for the
 * next.
 */
#include "components/engine/cmd/solver/solver_frame.h"

#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet::solver_whatif {

WhatIfFrame what_if_frame_new(const OpenWorkbook& document) {
    WhatIfFrame frame{document.calc, clone_workbook(*document.workbook)};
    frame.workbook.calc.mode = CalcMode::Automatic;
    return frame;
}

std::vector<Value> what_if_eval(WhatIfFrame& frame, const std::vector<WhatIfInput>& inputs,
                                const std::vector<SheetCellRef>& outputs) {
    Workbook work = clone_workbook(frame.workbook);
    std::vector<CellKey> changed;
    changed.reserve(inputs.size());
    for (const WhatIfInput& in : inputs) {
        Sheet* sheet = work.sheet_mut(in.sheet);
        if (sheet == nullptr) continue;
        set_value_keep_style(*sheet, in.row, in.col, in.value);
        changed.push_back(CellKey{in.sheet, in.row, in.col});
    }
    recalc_cells(frame.calc_state, work, changed);
    std::vector<Value> out;
    out.reserve(outputs.size());
    for (const SheetCellRef& o : outputs) {
        // An output on a missing sheet gives a default value, which keeps results aligned with
        // `outputs`.
        out.push_back(o.sheet < work.sheet_count() ? cell_value_at(work.sheet(o.sheet), o.row, o.col) : Value());
    }
    return out;
}

}  // namespace kg::sheet::solver_whatif
