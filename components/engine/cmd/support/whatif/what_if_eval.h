// What-if evaluation: goal seek, data tables, the scenario summary and the
// solver ask what some formulas would give if some cells held other values,
// without touching the open workbook. A WhatIfFrame is a private copy of the
// document's workbook and calculation state, made once per command; each
// what_if_eval writes its trial values into a fresh copy of the frame's
// workbook (sheets and 64-row bands copied only where written), recalculates
// what depends on them and reads the requested cells back. Every evaluation
// starts again from the frame's workbook; only the random-number state of
// the frame's calculation state moves on from trial to trial.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/json.h"
#include "components/calc/recalc/recalc.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class OpenWorkbook;

struct WhatIfFrame {
    CalcEngine calc_state;  // a whole copy of the document's
    Workbook workbook;      // sheets shared with the document's; calculation mode Automatic
};

// One substitution: `value` put into the cell as a constant.
struct WhatIfInput {
    std::size_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Value value;
};

// One cell to read back.
struct SheetCellRef {
    std::size_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend bool operator==(const SheetCellRef&, const SheetCellRef&) = default;
};

WhatIfFrame what_if_frame_new(const OpenWorkbook& document);

// One value per output, in order. An input on a missing sheet is skipped;
// an output on a missing sheet or without a cell reads Empty. When two
// inputs name one cell, the later one stays.
std::vector<Value> what_if_eval(WhatIfFrame& frame, const std::vector<WhatIfInput>& inputs,
                                const std::vector<SheetCellRef>& outputs);
// The value of each listed cell of a (scratch) workbook; a sheet index past
// the sheet list or a cell without a value gives Empty.
std::vector<Value> input_cell_values(const Workbook& work, const std::vector<SheetCellRef>& cells);

// Stores `value` as a constant with the style that applies there, in place
// of whatever the cell held (an in-cell picture goes with it): how trial
// values and the what-if commands' results are written.
void store_what_if_value(Sheet& sheet, std::uint32_t row, std::uint32_t col, Value value);

// A stored cell with a formula at that place of the document's workbook.
bool cell_has_formula(const OpenWorkbook& document, std::size_t sheet, std::uint32_t row, std::uint32_t col);

// The JSON of a value in what-if results: null for Empty and non-finite
// numbers, an error as its literal text ("#DIV/0!"), an array as its first
// element (null when it has none).
kg::Json what_if_value_to_json(const Value& value);

}  // namespace kg::sheet
