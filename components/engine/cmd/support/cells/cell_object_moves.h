// Carrying the per-cell maps of a sheet (in-cell pictures, comments,
// hyperlinks) to their new places when rows, columns or cells shift, the
// same way formula references move.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "components/core/cell_ref.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct LineShift {
    EditAxis axis = EditAxis::Rows;
    bool insert = true;
    std::uint32_t at = 0;
    std::uint32_t count = 0;
};

// The position after the shift, or none when the object goes (its line was
// deleted, the position overflowed, or a picture left the sheet).
std::optional<CellRef> relocate_position_by_lines(CellRef position, const LineShift& shift, bool picture);
// The same through the reference rewriting of a cell edit (InsertCells,
// DeleteCells or MoveRange).
std::optional<CellRef> relocate_position_by_shift(CellRef position, const StructuralEdit& edit, bool picture);

// Rebuilds the three maps: pictures, then comments, then hyperlinks.
void relocate_cell_objects_by_lines(Sheet& sheet, const LineShift& shift);
void relocate_cell_objects_by_shift(Sheet& sheet, const StructuralEdit& edit);

// Removes the record stored under c + d and returns it under c.
std::optional<std::pair<std::uint32_t, LineInfo>> take_moved_column_record(std::uint32_t c, std::int64_t d,
                                                                           LineMap& columns);
// Drops every entry of a per-cell map (pictures, comments, links, spilled
// values) whose cell lies in the range.
template <typename Object>
void erase_cells_in(std::map<CellRef, Object>& objects, const RangeRef& range) {
    std::erase_if(objects, [&](const auto& entry) { return range.contains(entry.first); });
}

// (first, last) line of a range on an axis.
std::pair<std::uint32_t, std::uint32_t> range_line_span(const RangeRef& range, EditAxis axis);

}  // namespace kg::sheet
