/*
 * Evaluates trial values on private copies of a workbook. A frame is built once from the open
 * document, and each evaluation then clones the frame's workbook, writes the inputs as constants,
 * recalculates from the changed cells and reads the outputs. The clone is dropped on return, while
 * the frame's calculation state is carried to the next call, so its dependency graph has to keep
 * matching the frame's workbook, not the trial's.
 */
#include "components/engine/cmd/support/whatif/what_if_eval.h"

#include <cmath>
#include <string>

#include "components/engine/io/command_json.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

WhatIfFrame what_if_frame_new(const OpenWorkbook& document) {
    WhatIfFrame frame{document.calc, clone_workbook(*document.workbook)};
    // Set on the clone only, so trials recalculate even when the document is in Manual mode, and
    // the document keeps its own mode.
    frame.workbook.calc.mode = CalcMode::Automatic;
    return frame;
}

std::vector<Value> what_if_eval(WhatIfFrame& frame, const std::vector<WhatIfInput>& inputs,
                                const std::vector<SheetCellRef>& outputs) {
    Workbook work = clone_workbook(frame.workbook);
    std::vector<CellKey> changed;
    changed.reserve(inputs.size());
    bool replaces_formula = false;
    for (const WhatIfInput& input : inputs) {
        if (input.sheet >= work.sheet_count()) continue;
        // Looked up before the store below, which replaces the cell and its formula. The flag
        // stays set once raised: if two inputs name one formula cell, the second finds a constant
        // there, but the formula was still replaced.
        const Cell* before = work.sheet(input.sheet).cells.get(input.row, input.col);
        replaces_formula = replaces_formula || (before != nullptr && before->formula != nullptr);
        Sheet* sheet = work.sheet_mut(input.sheet);
        store_what_if_value(*sheet, input.row, input.col, input.value);
        changed.push_back(CellKey{input.sheet, input.row, input.col});
    }
    if (replaces_formula) {
        // Recalculation drops a replaced formula's edges from the graph it is
        // given, but the next evaluation starts from the workbook that still
        // holds the formula: work on a copy of the graph and keep only the
        // random-number state it advanced.
        CalcEngine scratch = frame.calc_state;
        recalc_cells(scratch, work, changed);
        frame.calc_state.random_state = scratch.random_state;
        frame.calc_state.last_formula_count = scratch.last_formula_count;
    } else {
        // With no formula replaced the graph still fits the frame's workbook, so it is used
        // directly, without the cost of a copy, and its random-number state advances in place.
        recalc_cells(frame.calc_state, work, changed);
    }
    return input_cell_values(work, outputs);
}

std::vector<Value> input_cell_values(const Workbook& work, const std::vector<SheetCellRef>& cells) {
    std::vector<Value> values;
    values.reserve(cells.size());
    for (const SheetCellRef& at : cells) {
        // A missing sheet still adds an Empty value, so result i belongs to cell i.
        values.push_back(at.sheet < work.sheet_count() ? cell_value_at(work.sheet(at.sheet), at.row, at.col) : Value());
    }
    return values;
}

void store_what_if_value(Sheet& sheet, std::uint32_t row, std::uint32_t col, Value value) {
    Cell cell;
    cell.value = std::move(value);
    // Read before the cell is overwritten, because the new Cell starts without the old one's
    // style.
    cell.style = effective_style_id(sheet, row, col);
    set_cell_at(sheet, row, col, std::move(cell));
}

bool cell_has_formula(const OpenWorkbook& document, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    const Workbook& wb = *document.workbook;
    if (sheet >= wb.sheet_count()) return false;
    const Cell* cell = wb.sheet(sheet).cells.get(row, col);
    return cell != nullptr && cell->formula != nullptr;
}

kg::Json what_if_value_to_json(const Value& value) {
    switch (value.kind()) {
    case ValueKind::Empty: return nullptr;
    case ValueKind::Number: return io::json_from_f64(value.as_number());
    case ValueKind::Text: return value.as_text();
    case ValueKind::Bool: return value.as_bool();
    case ValueKind::Error: return std::string(cell_error_text(value.as_error()));
    case ValueKind::Array: {
        const Array& array = value.as_array();
        // The recursion applies the same rules to the first element, so an array starting with an
        // error gives that error's text.
        return array.data.empty() ? kg::Json(nullptr) : what_if_value_to_json(array.data.front());
    }
    }
    return nullptr;
}

}  // namespace kg::sheet
