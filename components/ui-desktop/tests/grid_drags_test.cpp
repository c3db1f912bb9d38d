#include <gtest/gtest.h>

#include "components/core/cell_ref.h"
#include "components/ui-desktop/grid/grid_drags.h"
#include "components/ui-desktop/grid/outline_gutter.h"

namespace kg::sheet::ui {
namespace {

const toolkit::Rect kDragView{0, 0, 1000, 600};

Selection drag_selection(std::vector<RangeRef> ranges) {
    Selection s;
    s.ranges = std::move(ranges);
    s.active_cell = s.ranges.back().start;
    return s;
}

TEST(GridDrags, ResizeTipsInCharactersAndPixels) {
    const struct {
        double size;
        bool column;
        const char* tip;
        int digit_width;
    } cases[] = {
        {64, true, "Width: 8.43 (64 pixels)", 7}, {54, true, "Width: 7.00 (54 pixels)", 7},
        {0, true, "Width: 0.00 (0 pixels)", 7},   {12, true, "Width: 1.00 (12 pixels)", 7},
        {6, true, "Width: 0.50 (6 pixels)", 7},   {20, false, "Height: 15.00 (20 pixels)", 7},
        {64, true, "Width: 7.38 (64 pixels)", 8}, {13, true, "Width: 1.00 (13 pixels)", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.column ? column_width_tip(c.size, c.digit_width) : row_height_tip(c.size), c.tip);
}

TEST(GridDrags, ResizedLinesFollowTheWholeLineSelection) {
    EXPECT_EQ(resized_columns_text(drag_selection({RangeRef::whole_columns(1, 3)}), 2), "B:D");
    EXPECT_EQ(resized_columns_text(drag_selection({RangeRef::whole_columns(0, 0), RangeRef::whole_columns(2, 3)}), 2), "A:A,C:D");
    EXPECT_EQ(resized_columns_text(drag_selection({RangeRef::cell({2, 2})}), 2), "C:C");
    EXPECT_EQ(resized_rows_text(drag_selection({RangeRef::whole_rows(5, 7)}), 6), "6:8");
    EXPECT_EQ(resized_rows_text(drag_selection({RangeRef::whole_rows(5, 7)}), 2), "3:3");
    EXPECT_TRUE(selected_whole_row_holds(drag_selection({RangeRef::whole_rows(1, 7)}), 4));
    EXPECT_FALSE(selected_whole_column_holds(drag_selection({RangeRef::whole_rows(1, 7)}), 4));
}

TEST(GridDrags, AutofitFitsTheSelectedLinesOrTheOneClicked) {
    // Row 5's border with rows 2 to 8 selected whole: every selected row.
    EXPECT_EQ(autofit_row_height_command(drag_selection({RangeRef::whole_rows(1, 7)}), 4).args, Json::object());
    EXPECT_EQ(autofit_row_height_command(drag_selection({RangeRef::cell({4, 2})}), 4).args, (Json{{"rows", "5:5"}}));
    const GridCommand c = autofit_column_width_command(drag_selection({RangeRef::whole_rows(1, 7)}), 2);
    EXPECT_EQ(c.id, "home.autofitColumnWidth");
    EXPECT_EQ(c.args, (Json{{"cols", "C:C"}}));
}

TEST(GridDrags, FillTargetGrowsAlongTheFartherAxis) {
    const RangeRef a1a3{{0, 0}, {2, 0}};
    EXPECT_EQ(range_ref_to_a1(fill_target_range(a1a3, {9, 0})), "A1:A10");
    EXPECT_EQ(range_ref_to_a1(fill_target_range(a1a3, {1, 3})), "A1:D3");
    EXPECT_EQ(range_ref_to_a1(fill_target_range(a1a3, {1, 0})), "A1:A3");  // inside: the source
    EXPECT_EQ(range_ref_to_a1(fill_target_range(a1a3, {4, 2})), "A1:A5");  // a tie fills down
}

TEST(GridDrags, FillDownFollowsTheGuideColumn) {
    Sheet sheet;
    for (std::uint32_t r = 1; r <= 49; ++r) sheet.cells.set(r, 0, Cell{Value::number(r), nullptr, 0});
    EXPECT_EQ(fill_down_last_row(sheet, RangeRef::cell({1, 1})), std::optional<std::uint32_t>(49));  // B2 fills to B50
    Sheet gap;
    gap.cells.set(1, 0, Cell{Value::number(1), nullptr, 0});
    EXPECT_EQ(fill_down_last_row(gap, RangeRef::cell({1, 1})), std::nullopt);
    // At column A the guide is the column to the right.
    Sheet right;
    right.cells.set(1, 1, Cell{Value::number(1), nullptr, 0});
    EXPECT_EQ(fill_down_last_row(right, RangeRef::cell({0, 0})), std::optional<std::uint32_t>(1));
}

TEST(GridDrags, MovedSelectionStaysOnTheSheet) {
    // B2:C3 pressed at B2, dropped at E5.
    EXPECT_EQ(cell_ref_to_a1(selection_move_target({1, 1}, {1, 1}, {4, 4})), "E5");
    // Dragged above row 1: stops at row 1.
    EXPECT_EQ(cell_ref_to_a1(selection_move_target({1, 1}, {2, 1}, {0, 1})), "B1");
}

TEST(GridDrags, ColumnMoveInsertionPastTheMiddle) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
    const RangeRef cd = RangeRef::whole_columns(2, 3);
    const auto x_in = [&](std::uint32_t c, double fraction) {
        return grid_col_offset(l, c) + fraction * column_width(sheet, c) * l.scale;
    };
    EXPECT_EQ(column_move_insertion(l, sheet, x_in(5, 0.6)), 6u);  // past F's middle
    EXPECT_TRUE(column_move_moves(cd, 6));
    for (const double x : {x_in(2, 0.5), x_in(3, 0.5), x_in(4, 0.4)})
        EXPECT_FALSE(column_move_moves(cd, column_move_insertion(l, sheet, x))) << x;
}

TEST(GridDrags, BordersGripsAndFreezeSplits) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
    const double b_right = grid_col_offset(l, 2);
    ASSERT_TRUE(column_border_hit(l, sheet, b_right + 3).has_value());
    EXPECT_EQ(column_border_hit(l, sheet, b_right + 3)->line, 1u);
    EXPECT_EQ(column_border_hit(l, sheet, b_right - 3.5)->line, 1u);
    EXPECT_FALSE(column_border_hit(l, sheet, b_right + 10).has_value());
    EXPECT_FALSE(row_border_hit(l, sheet, grid_row_offset(l, 3) + 4).has_value());  // rows: 3 points
    EXPECT_TRUE(in_column_freeze_grip(l, {l.cell_area.x + 2, 2}));
    EXPECT_FALSE(in_column_freeze_grip(l, {l.cell_area.x + 2, 15}));
    // The grip is a screen region: a pixel and a half past its ends still
    // holds it, edges included.
    const double grip_end = l.cell_area.y - l.column_header_height + 0.4 * l.column_header_height;
    EXPECT_TRUE(in_column_freeze_grip(l, {l.cell_area.x + 3, grip_end + 1.5}));
    EXPECT_FALSE(in_column_freeze_grip(l, {l.cell_area.x + 3, grip_end + 2}));
    EXPECT_FALSE(in_column_freeze_grip(l, {l.cell_area.x + 3.5, 2}));
    const double row_grip_end = l.cell_area.x - l.row_header_width + 0.4 * l.row_header_width;
    EXPECT_TRUE(in_row_freeze_grip(l, {row_grip_end + 1.5, l.cell_area.y - 3}));
    EXPECT_FALSE(in_row_freeze_grip(l, {row_grip_end + 2, l.cell_area.y}));
    // The top of the cells gives no frozen rows; near a boundary the nearer line.
    EXPECT_EQ(freeze_split_at(l, {500, l.cell_area.y}, false), 0u);
    EXPECT_EQ(freeze_split_at(l, {500, grid_row_offset(l, 3) + 2}, false), 3u);
    EXPECT_EQ(freeze_split_at(l, {500, grid_row_offset(l, 3) - 2}, false), 3u);
    // At least 40 points of cells stay after the line.
    EXPECT_LE(grid_row_offset(l, freeze_split_at(l, {500, 599}, false)), l.cell_area.bottom() - 40 + 0.001);
}

// A grip drop counts lines as the grid shows them: from a frozen strip that
// starts below row 1 (right of column A), across scrolled lines past it and
// in a scrolled sheet without a freeze; the guide stands at the chosen line.
TEST(GridDrags, FreezeSplitsCountFromTheLinesShown) {
    Sheet sheet;
    for (const float zoom : {60.0f, 100.0f, 200.0f}) {
        SCOPED_TRACE(zoom);
        sheet.zoom = static_cast<std::uint16_t>(zoom);
        sheet.freeze = std::make_pair(399u, 77u);
        GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
        ASSERT_GT(l.first_frozen_row, 0u);
        ASSERT_GT(l.first_frozen_column, 0u);
        EXPECT_EQ(freeze_split_at(l, {500, grid_row_offset(l, 401) + 2}, false), 401u);
        EXPECT_EQ(freeze_split_at(l, {grid_col_offset(l, 79) + 2, 300}, true), 79u);
        EXPECT_EQ(freeze_split_at(l, {500, grid_row_offset(l, 390) - 2}, false), 390u);
        EXPECT_DOUBLE_EQ(freeze_guide_at(l, 401, false), grid_row_offset(l, 401));
        EXPECT_DOUBLE_EQ(freeze_guide_at(l, 0, false), l.cell_area.top());
        // At the cells' end 40 points of cells stay after the line.
        const std::uint32_t low = freeze_split_at(l, {500, l.cell_area.bottom() - 1}, false);
        EXPECT_GT(low, 401u);
        EXPECT_LE(grid_row_offset(l, low), l.cell_area.bottom() - 40 + 0.001);
        EXPECT_GT(grid_row_offset(l, low + 1), l.cell_area.bottom() - 40);
        // Scrolled 500 rows past three frozen ones: the line under the pointer.
        sheet.freeze = std::make_pair(3u, 0u);
        l = grid_metrics_for_zoom(sheet, kDragView, 0, 500 * 20);
        EXPECT_EQ(freeze_split_at(l, {500, grid_row_offset(l, 506) + 2}, false), 506u);
        EXPECT_DOUBLE_EQ(freeze_guide_at(l, 3, false), l.cell_area.top() + l.frozen_height);
        sheet.freeze.reset();
        l = grid_metrics_for_zoom(sheet, kDragView, 0, 500 * 20);
        EXPECT_EQ(freeze_split_at(l, {500, grid_row_offset(l, 503) - 2}, false), 503u);
    }
    // Cells no taller than 40 points take no frozen rows.
    const GridLayout tiny = grid_metrics_for_zoom(sheet, {0, 0, 300, 60}, 0, 0);
    EXPECT_EQ(freeze_split_at(tiny, {100, tiny.cell_area.bottom() - 1}, false), 0u);
}

TEST(GridDrags, FillHandleAndSelectionBorder) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
    const RangeRef b2c3{{1, 1}, {2, 2}};
    const toolkit::Rect r = range_screen_rect(l, sheet, b2c3);
    EXPECT_TRUE(fill_handle_hit(l, sheet, b2c3, {r.right() + 2, r.bottom() + 2}));
    EXPECT_FALSE(fill_handle_hit(l, sheet, b2c3, {r.right() + 6, r.bottom()}));
    EXPECT_TRUE(selection_border_hit(l, sheet, b2c3, {r.x + 1, r.y + r.height / 2}));
    EXPECT_FALSE(selection_border_hit(l, sheet, b2c3, {r.x + 10, r.y + r.height / 2}));
}

Sheet grouped_rows(std::uint32_t first, std::uint32_t last, std::uint8_t level) {
    Sheet sheet;
    for (std::uint32_t r = first; r <= last; ++r) sheet.rows[r].outline = level;
    return sheet;
}

TEST(OutlineGutter, LevelButtonsSizesAndCommands) {
    Sheet sheet = grouped_rows(2, 6, 1);
    for (std::uint32_t r = 3; r <= 4; ++r) sheet.rows[r].outline = 2;
    GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
    EXPECT_EQ(l.row_outline_width, 15 * 3 + 3);
    const OutlineLayout o = outline_layout(l, sheet);
    std::vector<std::string> labels;
    for (const OutlineButton& b : o.buttons) labels.push_back(outline_button_label(b));
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "\xE2\x88\x92", "\xE2\x88\x92"}));
    EXPECT_EQ(o.buttons[0].rect.width, 11);  // 100 %: slot 15, button 11
    sheet.zoom = 50;
    l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
    EXPECT_EQ(outline_layout(l, sheet).buttons[0].rect.width, 7);  // 50 %: slot 11, button 7
    // The outer group (rows 3 to 7) at level 1; the level buttons' commands.
    const OutlineButton outer = o.buttons[4];
    auto [id, args] = outline_button_command(outer);
    EXPECT_EQ(id, "data.hideDetail");
    EXPECT_EQ(args, (Json{{"level", 1}, {"rows", "3:7"}}));
    OutlineButton collapsed = outer;
    collapsed.collapsed = true;
    EXPECT_EQ(outline_button_label(collapsed), "+");
    EXPECT_EQ(outline_button_command(collapsed).first, "data.showDetail");
    EXPECT_EQ(outline_button_command(o.buttons[1]).second, (Json{{"rows", 2}}));
    OutlineButton cols{OutlineButton::Kind::Group, false, 1, 2, 4, false, {}};
    EXPECT_EQ(outline_button_command(cols).second, (Json{{"cols", "C:E"}, {"level", 1}}));
}

TEST(OutlineGutter, BracketsAndHits) {
    const Sheet sheet = grouped_rows(2, 6, 1);
    const GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
    OutlineLayout o = outline_layout(l, sheet);
    ASSERT_EQ(o.brackets.size(), 1u);
    EXPECT_TRUE(o.brackets[0].has_tick);
    const OutlineButton minus = o.buttons.back();
    const toolkit::Point centre{minus.rect.x + minus.rect.width / 2, minus.rect.y + minus.rect.height / 2};
    EXPECT_EQ(outline_hit(l, sheet, centre), minus);
    EXPECT_FALSE(outline_hit(l, sheet, {500, 300}).has_value());
    // Scrolled so the group starts above the view: its bracket has no tick.
    const GridLayout scrolled = grid_metrics_for_zoom(sheet, kDragView, 0, 60);
    o = outline_layout(scrolled, sheet);
    ASSERT_EQ(o.brackets.size(), 1u);
    EXPECT_FALSE(o.brackets[0].has_tick);
    // A summary row below the view: no button, the bracket runs to the bottom.
    const Sheet tall = grouped_rows(2, 500, 1);
    o = outline_layout(grid_metrics_for_zoom(tall, kDragView, 0, 0), tall);
    EXPECT_EQ(o.buttons.size(), 2u);
    ASSERT_EQ(o.brackets.size(), 1u);
    EXPECT_DOUBLE_EQ(o.brackets[0].line.second.y, kDragView.bottom());
}

// Far down a sheet of 20,000 groups the gutter shows the groups reaching
// into the view: the inner groups (level 2, five rows every ten) whose
// summary rows are on screen have their buttons, each with a line on
// screen its bracket, and the outer group holding them all (rows 2 to
// 200,000), which starts far above, its bracket down the whole view. With
// the top nine rows frozen, that bracket starts in the frozen strip at the
// group's first row, ticked, and the inner group of rows 3 to 7, frozen
// with its summary row, shows there too.
TEST(OutlineGutter, FarDownAmongManyGroupsTheOnesOnScreen) {
    Sheet sheet = grouped_rows(1, 199'999, 1);
    for (std::uint32_t r = 1; r < 200'000; ++r)
        if (r % 10 >= 2 && r % 10 <= 6) sheet.rows[r].outline = 2;
    const std::uint32_t top = 150'000;  // the first row under the frozen ones
    for (const bool frozen : {false, true}) {
        if (frozen) sheet.freeze = std::pair<std::uint32_t, std::uint32_t>{9, 0};
        const GridLayout unscrolled = grid_metrics_for_zoom(sheet, kDragView, 0, 0);
        const GridLayout l = grid_metrics_for_zoom(sheet, kDragView, 0, row_scroll_offset(unscrolled, top));
        const std::uint32_t bottom = row_at_y(l, static_cast<float>(l.cell_area.bottom()) - 0.5f);
        ASSERT_GT(bottom, top + 20) << frozen;
        std::vector<std::uint32_t> expected_buttons, buttons;
        std::size_t inner_brackets = frozen ? 1 : 0;
        if (frozen) expected_buttons.push_back(2);
        for (std::uint32_t r = top; r <= bottom; ++r) {
            if (r % 10 == 7) expected_buttons.push_back(r - 5);
            inner_brackets += r % 10 == 2 || (r == top && r % 10 > 2 && r % 10 <= 6);
        }
        const OutlineLayout o = outline_layout(l, sheet);
        for (const OutlineButton& b : o.buttons)
            if (b.kind == OutlineButton::Kind::Group) {
                EXPECT_EQ(b.level, 2) << frozen;
                buttons.push_back(b.first);
            }
        EXPECT_EQ(buttons, expected_buttons) << frozen;
        std::vector<OutlineBracket> outer;
        for (const OutlineBracket& b : o.brackets)
            if (b.line.first.x < o.buttons[1].rect.x) outer.push_back(b);
        EXPECT_EQ(o.brackets.size(), inner_brackets + 1) << frozen;
        ASSERT_EQ(outer.size(), 1u) << frozen;
        EXPECT_EQ(outer[0].has_tick, frozen);
        EXPECT_DOUBLE_EQ(outer[0].line.first.y, (frozen ? grid_row_offset(l, 1) : l.cell_area.top()) + 0.5) << frozen;
        EXPECT_DOUBLE_EQ(outer[0].line.second.y, l.cell_area.bottom()) << frozen;
    }
}

}  // namespace
}  // namespace kg::sheet::ui
