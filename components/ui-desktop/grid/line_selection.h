// Whole-column and whole-row selection by the headers: the lines a click
// takes (the line alone, or from the selection's anchor with Shift) and the
// `selection.set` arguments that select them, alone or added to the
// selection (Ctrl).
#pragma once

#include <cstdint>

#include "components/core/cell_ref.h"
#include "components/engine/lib/engine.h"
#include "base/json.h"

namespace kg::sheet::ui {

// The whole columns (or rows) from line `a` to line `b`, in either order.
RangeRef whole_lines(bool columns, std::uint32_t a, std::uint32_t b);

// The whole columns (or rows) a header press on `line` selects: the line
// alone, or with Shift every line between the selection's anchor and it.
RangeRef header_press_lines(const Selection& selection, bool columns, std::uint32_t line, bool shift);

// The `selection.set` arguments selecting `lines`. Without `add` they are
// the one range; with it they join the current ranges, a range already
// selected stays once, and a Ctrl press on one of several selected ranges
// takes it out. "active" is given only while the range stays selected.
Json select_lines_args(const Selection& selection, const RangeRef& lines, bool add, CellRef active);

}  // namespace kg::sheet::ui
