/*
 * Checks which cursor and tip the pointer gets over each part of the grid, and which cell counts
 * as hovered. Both tests lay out a default sheet, unscrolled, in a 1000 by 600 view and take their
 * probe points from that layout's own measures. The running drag and the previously hovered cell
 * are passed in by the caller, so each expectation stands alone.
 */
#include <gtest/gtest.h>

#include "components/core/cell_ref.h"
#include "components/ui-desktop/grid/hover_feedback.h"

namespace kg::sheet::ui {
namespace {

using toolkit::CursorIcon;

TEST(GridHover, ShapesAndTipsByPlace) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, {0, 0, 1000, 600}, 0, 0);
    Selection sel;
    sel.ranges = {RangeRef{{1, 1}, {2, 2}}};  // B2:C3
    sel.active_cell = sel.anchor = {1, 1};
    const toolkit::Rect r = range_screen_rect(l, sheet, sel.ranges[0]);
    const double header_y = l.cell_area.y - l.column_header_height / 2;
    // The offset of column 2 (C) is also the right border of B. The probes 3 and 10 points past it
    // fall inside and outside the strip that resizes B.
    const double b_right = grid_col_offset(l, 2);
    const GridDragState idle;
    const struct {
        const char* place;
        toolkit::Point at;
        CursorIcon cursor;
        const char* tip;
    } cases[] = {
        {"column freeze grip", {l.cell_area.x + 2, 2}, CursorIcon::ResizeHorizontal, "Drag to freeze columns"},
        {"3 points right of B's border", {b_right + 3, header_y}, CursorIcon::ResizeHorizontal, ""},
        {"10 points right of B's border", {b_right + 10, header_y}, CursorIcon::Default, ""},
        {"a row border", {l.cell_area.x - 5, grid_row_offset(l, 3) + 1}, CursorIcon::ResizeVertical, ""},
        {"the fill handle", {r.right() + 1, r.bottom() + 1}, CursorIcon::Crosshair,
         "Drag to fill cells. Drag from inside a cell to select a range."},
        {"the selection's border", {r.x + 1, r.y + r.height / 2}, CursorIcon::Move, ""},
        {"inside the selection", {r.x + 10, r.y + r.height / 2}, CursorIcon::Cell, ""},
    };
    for (const auto& c : cases) {
        const GridHover h = grid_hover_feedback({l, sheet, sel, c.at, idle});
        EXPECT_EQ(h.cursor, c.cursor) << c.place;
        EXPECT_EQ(h.tip, c.tip) << c.place;
    }
    // The freeze grips do nothing where freezing is not allowed; an editor
    // hides the fill handle.
    EXPECT_EQ(grid_hover_feedback({l, sheet, sel, {l.cell_area.x + 2, 2}, idle, false, false}).cursor, CursorIcon::Default);
    // The point that gave the crosshair above now counts as plain cell ground, so the cursor is
    // Cell, not Default.
    EXPECT_EQ(grid_hover_feedback({l, sheet, sel, {r.right() + 1, r.bottom() + 1}, idle, false, true, true}).cursor, CursorIcon::Cell);
    // A freeze drag keeps its shape and tip wherever the pointer goes.
    GridDragState rows;
    // Only the kind is set: a default drag state stands for rows, hence the vertical cursor.
    // Without the drag, (500, 300) is over ordinary cells.
    rows.kind = GridDragState::Kind::Freeze;
    const GridHover frozen = grid_hover_feedback({l, sheet, sel, {500, 300}, rows});
    EXPECT_EQ(frozen.cursor, CursorIcon::ResizeVertical);
    EXPECT_EQ(frozen.tip, "Drag to freeze rows");
    EXPECT_TRUE(frozen.translated_tip);
    // Over a selected whole column's header the pointer offers the move.
    Selection cols;
    cols.ranges = {RangeRef::whole_columns(2, 3)};
    // column_width is unscaled while the offset is a screen position, so the width is scaled
    // before halving to reach the middle of D.
    const double d_mid = grid_col_offset(l, 3) + column_width(sheet, 3) * l.scale / 2;
    EXPECT_EQ(grid_hover_feedback({l, sheet, cols, {d_mid, header_y}, idle}).cursor, CursorIcon::Move);
    // The same point with B2:C3 selected: no whole column is selected, so there is nothing to
    // move.
    EXPECT_EQ(grid_hover_feedback({l, sheet, sel, {d_mid, header_y}, idle}).cursor, CursorIcon::Default);
}

TEST(GridHover, TheHoveredCellFollowsThePointerOverTheCellsAndStaysOverAFreezeGrip) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, {0, 0, 1000, 600}, 0, 0);
    const toolkit::Rect c3 = cell_screen_rect(l, sheet, 2, 2);
    // J10 is far from the points probed below, so a kept value cannot be mistaken for one worked
    // out from the pointer.
    const std::optional<CellRef> before = CellRef{9, 9};
    EXPECT_EQ(next_hover_cell(l, {c3.x + 2, c3.y + 2}, before, true), (CellRef{2, 2}));
    const toolkit::Point grip{l.cell_area.x + 2, 2};
    EXPECT_EQ(next_hover_cell(l, grip, before, true), before);         // kept over the grip
    const toolkit::Point row_grip{l.cell_area.x - l.row_header_width + 2, l.cell_area.y};
    // Outside the grip this point would be a header and give no cell, so the place is proved
    // first.
    ASSERT_TRUE(in_row_freeze_grip(l, row_grip));
    EXPECT_EQ(next_hover_cell(l, row_grip, before, true), before);     // and over the rows' grip
    EXPECT_EQ(next_hover_cell(l, grip, before, false), std::nullopt);  // no grips where freezing is not allowed
    EXPECT_EQ(next_hover_cell(l, {l.cell_area.x - 5, c3.y + 2}, before, true), std::nullopt);  // a row header
}

}  // namespace
}  // namespace kg::sheet::ui
