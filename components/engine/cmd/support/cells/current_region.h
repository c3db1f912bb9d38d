// The current region of a cell: the rectangle of filled cells connected to
// it (Ctrl+Shift+8, and the list the data commands work on by default).
#pragma once

#include <cstdint>

#include "components/core/cell_ref.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {

// Grows from the cell while a row or column just outside holds a value, a
// formula or a spilled value next to the rectangle (diagonals count); the
// cell alone when nothing touches it.
RangeRef current_region(const Sheet& sheet, std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
