// The block of data around a cell, and the range a selection stands for:
// what the commands that work "on the data here" (select current region,
// tables, charts) start from.
#pragma once

#include <cstdint>

#include "components/core/cell_ref.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The selection's last range, or its active cell when it holds none.
RangeRef primary_range(const Selection& sel);

// The cell's current region: the rectangle grows by a row or column while the
// line just outside it (corners included) holds a value, a formula or a
// spilled value, until a pass changes nothing. A lone cell gives itself.
RangeRef current_region(const Sheet& sheet, std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
