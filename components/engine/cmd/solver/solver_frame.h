// The solver's private evaluation copy of an open workbook: trial values go
// into a fresh copy of the frame's workbook, which is recalculated
// incrementally and read back; the open workbook never changes.
// (The what-if commands keep the same operation; the two fold into one.)
#pragma once

#include <cstdint>
#include <vector>

#include "components/calc/recalc/recalc.h"
#include "components/core/value.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {
class OpenWorkbook;
}

namespace kg::sheet::solver_whatif {

struct WhatIfFrame {
    CalcEngine calc_state;
    Workbook workbook;
};

struct WhatIfInput {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Value value;
};

struct SheetCellRef {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

WhatIfFrame what_if_frame_new(const OpenWorkbook& document);
// One value per output, in order; inputs on missing sheets are skipped.
std::vector<Value> what_if_eval(WhatIfFrame& frame, const std::vector<WhatIfInput>& inputs,
                                const std::vector<SheetCellRef>& outputs);

}  // namespace kg::sheet::solver_whatif
