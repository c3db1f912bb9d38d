#include "components/engine/cmd/support/cells/cell_object_moves.h"

#include <limits>

namespace kg::sheet {
namespace {

bool picture_fits(CellRef p) { return p.row <= kLastRow && p.col <= kLastCol; }

template <class Map, class Relocate>
void rebuild_map(Map& map, Relocate&& relocate) {
    Map moved;
    for (auto& [position, object] : map) {
        if (auto to = relocate(position)) moved.insert_or_assign(*to, std::move(object));
    }
    map = std::move(moved);
}

}  // namespace

std::optional<CellRef> relocate_position_by_lines(CellRef position, const LineShift& shift, bool picture) {
    std::uint32_t& p = shift.axis == EditAxis::Rows ? position.row : position.col;
    if (shift.insert) {
        if (p >= shift.at) {
            const std::uint64_t next = std::uint64_t{p} + shift.count;
            if (next > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
            p = static_cast<std::uint32_t>(next);
        }
    } else {
        const std::uint64_t end = std::uint64_t{shift.at} + shift.count;
        if (p >= shift.at && p < end) return std::nullopt;
        if (p >= end) p -= shift.count;
    }
    if (picture && !picture_fits(position)) return std::nullopt;
    return position;
}

std::optional<CellRef> relocate_position_by_shift(CellRef position, const StructuralEdit& edit, bool picture) {
    const Reference one{SheetLocal{}, CellAddr{position.row, position.col, false, false}};
    const std::optional<Reference> moved = shift_reference_area(one, edit);
    if (!moved) return std::nullopt;
    const RangeRef rect = reference_rect(*moved);
    if (picture && !picture_fits(rect.start)) return std::nullopt;
    return rect.start;
}

void relocate_cell_objects_by_lines(Sheet& sheet, const LineShift& shift) {
    rebuild_map(sheet.cell_pictures, [&](CellRef p) { return relocate_position_by_lines(p, shift, true); });
    rebuild_map(sheet.comments, [&](CellRef p) { return relocate_position_by_lines(p, shift, false); });
    rebuild_map(sheet.hyperlinks, [&](CellRef p) { return relocate_position_by_lines(p, shift, false); });
}

void relocate_cell_objects_by_shift(Sheet& sheet, const StructuralEdit& edit) {
    rebuild_map(sheet.cell_pictures, [&](CellRef p) { return relocate_position_by_shift(p, edit, true); });
    rebuild_map(sheet.comments, [&](CellRef p) { return relocate_position_by_shift(p, edit, false); });
    rebuild_map(sheet.hyperlinks, [&](CellRef p) { return relocate_position_by_shift(p, edit, false); });
}

std::optional<std::pair<std::uint32_t, LineInfo>> take_moved_column_record(std::uint32_t c, std::int64_t d,
                                                                           LineMap& columns) {
    const std::int64_t from = std::int64_t{c} + d;
    if (from < 0 || from > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    auto it = columns.find(static_cast<std::uint32_t>(from));
    if (it == columns.end()) return std::nullopt;
    std::pair<std::uint32_t, LineInfo> out{c, std::move(it->second)};
    columns.erase(it);
    return out;
}

std::pair<std::uint32_t, std::uint32_t> range_line_span(const RangeRef& range, EditAxis axis) {
    if (axis == EditAxis::Rows) return {range.start.row, range.end.row};
    return {range.start.col, range.end.col};
}

}  // namespace kg::sheet
