#include "components/ui-desktop/grid/hover_feedback.h"

namespace kg::sheet::ui {

GridHover grid_hover_feedback(const GridHoverInput& in) {
    using toolkit::CursorIcon;
    using Kind = GridDragState::Kind;
    const GridLayout& L = in.layout;
    const toolkit::Point p = in.pointer;
    const bool freezing = in.drag.kind == Kind::Freeze;
    if ((in.freeze_allowed && in_column_freeze_grip(L, p)) || (freezing && in.drag.columns_axis))
        return {CursorIcon::ResizeHorizontal, "Drag to freeze columns", true};
    if ((in.freeze_allowed && in_row_freeze_grip(L, p)) || (freezing && !in.drag.columns_axis))
        return {CursorIcon::ResizeVertical, "Drag to freeze rows", true};
    if (in.object_corner) return {CursorIcon::ResizeNwSe, "", false};
    const bool in_columns = in_column_header_band(L, p);
    const bool in_rows = in_row_header_band(L, p);
    if (in_columns && column_border_hit(L, in.sheet, p.x)) return {CursorIcon::ResizeHorizontal, "", false};
    if (in_rows && row_border_hit(L, in.sheet, p.y)) return {CursorIcon::ResizeVertical, "", false};
    const RangeRef source = drag_source_range(in.selection);
    if (!in.editor_open && fill_handle_hit(L, in.sheet, source, p))
        return {CursorIcon::Crosshair, "Drag to fill cells. Drag from inside a cell to select a range.", false};
    if (point_in_cells_area(L, p)) {
        if (!in.editor_open && selection_border_hit(L, in.sheet, source, p)) return {CursorIcon::Move, "", false};
        return {CursorIcon::Cell, "", false};
    }
    if (in_columns && in.selection.ranges.size() == 1) {
        const RangeRef& only = in.selection.ranges.front();
        const std::uint32_t c = column_at_x(L, static_cast<float>(p.x));
        if (only.is_whole_columns() && !only.is_whole_rows() && c >= only.start.col && c <= only.end.col)
            return {CursorIcon::Move, "", false};
    }
    return {};
}

std::optional<CellRef> next_hover_cell(const GridLayout& layout, toolkit::Point pointer,
                                       const std::optional<CellRef>& previous, bool freeze_allowed) {
    if (point_in_cells_area(layout, pointer))
        return CellRef{row_at_y(layout, static_cast<float>(pointer.y)), column_at_x(layout, static_cast<float>(pointer.x))};
    if (freeze_allowed && (in_column_freeze_grip(layout, pointer) || in_row_freeze_grip(layout, pointer))) return previous;
    return std::nullopt;
}

}  // namespace kg::sheet::ui
