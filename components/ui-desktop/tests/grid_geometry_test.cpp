#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/grid/grid_view.h"

namespace kg::sheet::ui {
namespace {

const toolkit::Rect kView{0, 0, 1000, 600};

TEST(GridGeometry, HeaderSizesFollowTheZoomAndTheLastReachableRow) {
    Sheet sheet;
    struct Case {
        std::uint16_t zoom;
        float scroll_y;
        float header_height, row_header_width, scale;
    };
    const Case cases[] = {
        {100, 0, 21, 28, 0.8f},            // two digits reachable: (2 x 7 + 14)
        {5, 0, 16, 26, 0.08f},             // clamped to 10 %: row 385 reachable; headers stay at 75 %
        {900, 0, 84, 112, 3.2f},           // clamped to 400 %
        {100, 2'000'000, 21, 56, 0.8f},    // row 100,000 reachable: six digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        sheet.zoom = c.zoom;
        const GridLayout l = grid_metrics_for_zoom(sheet, kView, 0, c.scroll_y);
        EXPECT_EQ(l.column_header_height, c.header_height);
        EXPECT_EQ(l.row_header_width, c.row_header_width);
        EXPECT_FLOAT_EQ(l.scale, c.scale);
    }
}

TEST(GridGeometry, HeaderBandsStandBesideTheCellsAndGoWithTheHeadings) {
    Sheet sheet;
    const GridLayout shown = grid_metrics_for_zoom(sheet, kView, 0, 0);  // headers 21 high, 28 wide
    sheet.show_headings = false;
    const GridLayout hidden = grid_metrics_for_zoom(sheet, kView, 0, 0);
    const struct {
        const GridLayout& layout;
        toolkit::Point at;
        bool columns, rows;
    } cases[] = {
        {shown, {100, 10}, true, false},
        {shown, {28, 0}, true, false},    // the band's first point
        {shown, {100, 21}, false, false}, // the cells' top edge
        {shown, {10, 100}, false, true},
        {shown, {27.9, 21}, false, true},
        {shown, {10, 10}, false, false},  // the corner box
        {shown, {100, 100}, false, false},
        {hidden, {100, 0}, false, false},
        {hidden, {0, 100}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << (&c.layout == &hidden ? " hidden" : ""));
        EXPECT_EQ(in_column_header_band(c.layout, c.at), c.columns);
        EXPECT_EQ(in_row_header_band(c.layout, c.at), c.rows);
    }
}

TEST(GridGeometry, CellsAndPointsAgreeFarDownAndAcrossHiddenLines) {
    Sheet sheet;
    sheet.cols[2] = LineInfo{};
    sheet.cols[2].hidden = true;
    const float y = 999'990.0f * 20;
    const GridLayout l = grid_metrics_for_zoom(sheet, kView, 64 * 15999.0f, y);  // column 2 is hidden
    for (const CellRef cell : {CellRef{999'999, 16'000}, CellRef{1'000'005, 16'010}}) {
        const toolkit::Rect r = cell_screen_rect(l, sheet, cell.row, cell.col);
        EXPECT_FLOAT_EQ(r.height, 16);
        EXPECT_EQ(cell_at_point(l, {r.x + r.width / 2, r.y + r.height / 2}), cell);
    }
    // Neighbouring rows sit exactly one row apart even past 2^24 sheet units.
    EXPECT_FLOAT_EQ(grid_row_offset(l, 1'000'001) - grid_row_offset(l, 1'000'000), 16);
    // A hidden column is a zero-width rect at the next column's left edge.
    const GridLayout top = grid_metrics_for_zoom(sheet, kView, 0, 0);
    const toolkit::Rect hidden = cell_screen_rect(top, sheet, 0, 2);
    EXPECT_EQ(hidden.width, 0);
    EXPECT_EQ(hidden.x, cell_screen_rect(top, sheet, 0, 3).x);
    // Left of the cell area is column 0.
    EXPECT_EQ(column_at_x(top, -50), 0u);
}

// The lines hidden to the sheet's end are none of a pane's: painted each
// frame, a sheet whose columns (or rows) were all hidden once spanned every
// one of them and the window stopped answering.
TEST(GridGeometry, APaneEndsAtTheLastLineShown) {
    Sheet sheet;
    LineInfo hidden;
    hidden.hidden = true;
    for (std::uint32_t c = 5; c < kGridColumns; ++c) sheet.cols[c] = hidden;
    EXPECT_EQ(visible_scrolling_columns(grid_metrics_for_zoom(sheet, kView, 0, 0)), std::make_pair(0u, 4u));
    for (std::uint32_t c = 0; c < 5; ++c) sheet.cols[c] = hidden;
    EXPECT_EQ(visible_scrolling_columns(grid_metrics_for_zoom(sheet, kView, 0, 0)), std::make_pair(0u, 0u));
    // Shown lines past a hidden run still belong to the pane.
    sheet.cols[8] = LineInfo{};
    EXPECT_EQ(visible_scrolling_columns(grid_metrics_for_zoom(sheet, kView, 0, 0)), std::make_pair(0u, 8u));
}

TEST(GridGeometry, FrozenPanesDoNotScroll) {
    Sheet sheet;
    sheet.freeze = std::make_pair(2u, 3u);
    const GridLayout l = grid_metrics_for_zoom(sheet, kView, 640, 200);
    EXPECT_FLOAT_EQ(l.frozen_width, 3 * 64 * 0.8f);
    EXPECT_FLOAT_EQ(l.frozen_height, 2 * 20 * 0.8f);
    EXPECT_EQ(cell_at_point(l, {l.cell_area.x + 10, l.cell_area.y + 10}), (CellRef{0, 0}));
    // The first scrolling column after 640 units (10 columns) of scroll.
    EXPECT_EQ(column_at_x(l, static_cast<float>(l.cell_area.x + l.frozen_width + 1)), 13u);
}

// Frozen lines taller or wider than three quarters of the cells' area show
// their last ones, so the lines past the freeze keep the rest; a freeze a
// million rows deep lays out (and draws) no more rows than fit.
TEST(GridGeometry, FrozenStripsShowTheirLastLinesThatFit) {
    Sheet sheet;
    sheet.freeze = std::make_pair(199u, 2u);
    GridLayout l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    EXPECT_LE(l.frozen_height, 0.75 * l.cell_area.height);
    EXPECT_GT(l.frozen_height, 0.75 * l.cell_area.height - 20 * 0.8);
    EXPECT_FLOAT_EQ(l.frozen_width, 2 * 64 * 0.8f);  // two columns fit: all shown
    EXPECT_EQ(l.first_frozen_column, 0u);
    // The strip ends with row 199; the scrolling part starts with row 200 under it.
    const float split = static_cast<float>(l.cell_area.y + l.frozen_height);
    EXPECT_EQ(row_at_y(l, split - 1), 198u);
    EXPECT_EQ(row_at_y(l, split + 1), 199u);
    EXPECT_FLOAT_EQ(grid_row_offset(l, 199), split);
    EXPECT_FLOAT_EQ(grid_row_offset(l, l.first_frozen_row), static_cast<float>(l.cell_area.y));
    EXPECT_EQ(row_at_y(l, static_cast<float>(l.cell_area.y) + 1), l.first_frozen_row);

    sheet.freeze = std::make_pair(999999u, 16000u);
    l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    EXPECT_LE(l.frozen_height, 0.75 * l.cell_area.height);
    EXPECT_LE(l.frozen_width, 0.75 * l.cell_area.width);
    EXPECT_LT(999999u - l.first_frozen_row, 40u);
    EXPECT_LT(16000u - l.first_frozen_column, 15u);
    EXPECT_EQ(row_at_y(l, static_cast<float>(l.cell_area.y + l.frozen_height) + 1), 999999u);
}

// A freeze made while scrolled (as a file keeps it) starts its strips where
// the sheet says: rows 40 to 49 and columns C and D, the lines before them
// out of sight; strips from there that would not fit still show their last
// lines, and a start past the freeze keeps one frozen line.
TEST(GridGeometry, FrozenStripsStartWhereTheSheetKeepsThem) {
    Sheet sheet;
    sheet.freeze = std::make_pair(49u, 4u);
    sheet.freeze_top_left = CellRef{39, 2};
    GridLayout l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    EXPECT_EQ(l.first_frozen_row, 39u);
    EXPECT_EQ(l.first_frozen_column, 2u);
    EXPECT_FLOAT_EQ(l.frozen_height, 10 * 20 * 0.8f);
    EXPECT_FLOAT_EQ(l.frozen_width, 2 * 64 * 0.8f);
    EXPECT_EQ(cell_at_point(l, {l.cell_area.x + 1, l.cell_area.y + 1}), (CellRef{39, 2}));

    sheet.freeze = std::make_pair(999u, 4u);
    l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    EXPECT_GT(l.first_frozen_row, 39u);
    EXPECT_LE(l.frozen_height, 0.75 * l.cell_area.height);

    sheet.freeze = std::make_pair(20u, 1u);
    l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    EXPECT_EQ(l.first_frozen_row, 19u);
    EXPECT_EQ(l.first_frozen_column, 0u);
}

TEST(GridGeometry, TheCellEditorGrowsRightwardAndStaysInItsPane) {
    Sheet sheet;
    sheet.freeze = std::make_pair(2u, 1u);
    const GridLayout l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    const double split_x = l.cell_area.x + l.frozen_width, split_y = l.cell_area.y + l.frozen_height;
    const auto box = [&](std::uint32_t row, std::uint32_t col) { return cell_screen_rect(l, sheet, row, col); };
    // A short text keeps the cell's size; a long one widens the editor 14
    // points past the text, up to the grid's right edge; it never grows left.
    const toolkit::Rect d5 = box(4, 3);
    CellEditorFrame f = cell_editor_frame(l, {4, 3}, d5, {10, 5}, kView, std::nullopt);
    EXPECT_EQ(f.rect, d5);
    f = cell_editor_frame(l, {4, 3}, d5, {100, 40}, kView, std::nullopt);
    EXPECT_EQ(f.rect, (toolkit::Rect{d5.x, d5.y, 114, 40}));
    EXPECT_EQ(f.clip, (toolkit::Rect{split_x, split_y, kView.right() - split_x, kView.bottom() - split_y}));
    f = cell_editor_frame(l, {4, 3}, d5, {5000, 5}, kView, std::nullopt);
    EXPECT_DOUBLE_EQ(f.rect.right(), kView.right());
    // A cell of the frozen rows and columns keeps its editor in that corner.
    f = cell_editor_frame(l, {0, 0}, box(0, 0), {300, 5}, kView, std::nullopt);
    EXPECT_EQ(f.clip, (toolkit::Rect{l.cell_area.x, l.cell_area.y, l.frozen_width, l.frozen_height}));
    // A frozen row over a scrolling column: the row's strip right of the frozen column.
    f = cell_editor_frame(l, {1, 5}, box(1, 5), {10, 5}, kView, std::nullopt);
    EXPECT_EQ(f.clip, (toolkit::Rect{split_x, l.cell_area.y, kView.right() - split_x, l.frozen_height}));
    // Right to left: both mirrored about the grid's centre line.
    const double sum = kView.left() + kView.right();
    f = cell_editor_frame(l, {4, 3}, d5, {100, 40}, kView, sum);
    EXPECT_EQ(f.rect, (toolkit::Rect{sum - d5.x - 114, d5.y, 114, 40}));
    EXPECT_DOUBLE_EQ(f.clip.x, sum - kView.right());
    EXPECT_DOUBLE_EQ(f.clip.right(), sum - split_x);
}

TEST(GridGeometry, RectMinusHoleLeavesTheActiveCellOut) {
    const auto parts = rect_minus_hole({0, 0, 100, 100}, {20, 30, 10, 10});
    EXPECT_EQ(parts[0], (toolkit::Rect{0, 0, 100, 30}));
    EXPECT_EQ(parts[1], (toolkit::Rect{0, 40, 100, 60}));
    EXPECT_EQ(parts[2], (toolkit::Rect{0, 30, 20, 10}));
    EXPECT_EQ(parts[3], (toolkit::Rect{30, 30, 70, 10}));
    EXPECT_EQ(rect_minus_hole({0, 0, 10, 10}, {50, 50, 5, 5})[0], (toolkit::Rect{0, 0, 10, 10}));
}

TEST(GridGeometry, ZoomSteps) {
    struct Case {
        std::uint16_t from;
        bool up;
        std::uint16_t to;
    };
    for (const Case& c : {Case{100, true, 120}, Case{100, false, 85}, Case{400, true, 400}, Case{41, true, 50},
                          Case{96, true, 100}, Case{10, false, 10}, Case{5, true, 12}})
        EXPECT_EQ(next_zoom_step(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

// A region is hit up to 1.5 pixels outside its rectangle, edges included;
// one of kind 2 never; the first of two that hold the point wins.
TEST(GridGeometry, ScreenRegionsHitWithinAPixelAndAHalf) {
    const std::vector<ScreenRegion> regions = {{2, {0, 0, 100, 100}}, {5, {10, 10, 20, 20}}, {7, {25, 25, 20, 20}}};
    struct Case {
        toolkit::Point at;
        std::optional<std::uint8_t> kind;
    };
    for (const Case& c : {Case{{9, 15}, 5}, Case{{8.5, 15}, 5}, Case{{8.4, 15}, std::nullopt}, Case{{31.5, 31.5}, 5}, Case{{32, 32}, 7},
                          Case{{27, 27}, 5}, Case{{46.5, 46.5}, 7}, Case{{80, 80}, std::nullopt}}) {
        const auto hit = hit_screen_region(regions, c.at);
        EXPECT_EQ(hit ? std::optional<std::uint8_t>(hit->kind) : std::nullopt, c.kind) << c.at.x << "," << c.at.y;
    }
    EXPECT_FALSE(hit_screen_region({}, {0, 0}));
}

TEST(GridZoom, NotchesAddUpToStepsAndTheZoomEasesTowardThem) {
    ZoomGesture g;
    EXPECT_TRUE(add_zoom_notches(g, 1, 0.0, 100));
    EXPECT_EQ(g.target, 120);
    // Quick notches step on from the pending target.
    EXPECT_TRUE(add_zoom_notches(g, 1, 0.1, 100));
    EXPECT_TRUE(add_zoom_notches(g, 1, 0.2, 100));
    EXPECT_EQ(g.target, 170);
    // Small steps (a smooth wheel's) wait for 0.6 of a notch; a pause of more
    // than 0.75 s forgets what had gathered.
    ZoomGesture pinch;
    EXPECT_FALSE(add_zoom_notches(pinch, 0.3, 0.0, 100));
    EXPECT_FALSE(add_zoom_notches(pinch, 0.2, 1.0, 100));
    EXPECT_TRUE(add_zoom_notches(pinch, 0.4, 1.1, 100));
    EXPECT_EQ(pinch.target, 120);
    ZoomGesture down, top;
    EXPECT_TRUE(add_zoom_notches(down, -1, 0, 100));
    EXPECT_EQ(down.target, 85);
    EXPECT_FALSE(add_zoom_notches(top, 1, 0, 400));
    EXPECT_FALSE(top.pending);

    // 90 % of the way (in ratio) within 0.1 s; at least a percent a frame.
    EXPECT_EQ(zoom_toward(100, 120, 1 - std::pow(0.1, 1.0)), 118);
    EXPECT_EQ(zoom_toward(100, 101, 0.01), 101);
    EXPECT_EQ(zoom_toward(120, 85, 1), 85);

    // A zoom set elsewhere cancels the target; another sheet starts afresh.
    ZoomGesture stored = g;
    stored.doc = 7;
    EXPECT_TRUE(load_zoom_gesture(stored, 7, 0, 100).pending);
    EXPECT_FALSE(load_zoom_gesture(stored, 7, 0, 150).pending);
    EXPECT_FALSE(load_zoom_gesture(stored, 7, 1, 100).pending);
}

// A pinch zooms by its factor, from the pending target when there is one,
// rounded to a whole percent within 10 % to 400 %; its small steps add up.
TEST(GridZoom, APinchZoomsByItsFactor) {
    struct Case {
        const char* name;
        std::uint16_t zoom;
        std::vector<double> factors;  // one a frame
        std::uint16_t target;
        bool pending;
    };
    const std::vector<Case> cases = {
        {"twice as far apart", 100, {2}, 200, true},
        {"half as far", 100, {0.5}, 50, true},
        {"rounded to the nearest percent", 100, {1.237}, 124, true},
        {"bounded above", 300, {2}, 400, true},
        {"bounded below", 20, {0.25}, 10, true},
        {"at the bound already", 400, {1.5}, 400, false},
        {"small steps add up", 100, {1.004, 1.004, 1.004, 1.004, 1.004}, 102, true},
        {"on from the pending target", 100, {1.5, 1.5}, 225, true},
        {"no factor", 100, {std::nan(""), 0, -2, std::numeric_limits<double>::infinity()}, 100, false},
    };
    for (const Case& c : cases) {
        ZoomGesture g;
        for (const double f : c.factors) (void)add_zoom_factor(g, f, c.zoom);
        EXPECT_EQ(g.pending, c.pending) << c.name;
        if (c.pending) {
            EXPECT_EQ(g.target, c.target) << c.name;
        }
    }
    // After a wheel's step, a pinch goes on from the step's zoom.
    ZoomGesture g;
    EXPECT_TRUE(add_zoom_notches(g, 1, 0, 100));
    EXPECT_TRUE(add_zoom_factor(g, 1.5, 100));
    EXPECT_EQ(g.target, 180);
}

TEST(GridGeometry, TheDrawnSelectionCoversEveryMergeItTouches) {
    Sheet sheet;
    sheet.merges = {RangeRef{{1, 1}, {3, 3}}, RangeRef{{2, 4}, {4, 5}}};  // B2:D4, E3:F5
    const GridLayout l = grid_metrics_for_zoom(sheet, kView, 0, 0);
    // One cell of a merge (as Find leaves it): the outline is the merge's.
    const Selection found = selection_over_merges(Selection::one_cell({2, 2}), sheet);
    ASSERT_EQ(found.ranges.size(), 1u);
    EXPECT_EQ(range_screen_rect(l, sheet, found.ranges[0]), cell_or_merge_rect(l, sheet, {2, 2}));
    EXPECT_EQ(found.active_cell, (CellRef{2, 2}));
    // A range reaching into two merges takes both; a range beside them stays.
    Selection two = Selection::one_cell({0, 0});
    two.ranges = {RangeRef{{0, 0}, {0, 0}}, RangeRef{{3, 2}, {3, 4}}};  // A1, C4:E4
    EXPECT_EQ(selection_over_merges(two, sheet).ranges,
              (std::vector<RangeRef>{RangeRef{{0, 0}, {0, 0}}, RangeRef{{1, 1}, {4, 5}}}));
}

TEST(GridView, TheSelectionOutlineGlidesFromWhereItWasDrawn) {
    const toolkit::Rect area{40, 20, 900, 500};
    const toolkit::Rect a1{40, 20, 51.2, 16}, b3{91.2, 52, 51.2, 16};
    const RangeRef r_a1{{0, 0}, {0, 0}}, r_b3{{2, 1}, {2, 1}};
    SelectionGlide g;
    EXPECT_EQ(glide_selection(g, 1, 0, r_a1, a1, area, 10.0, 1, true), a1);
    // Moved in the next frame: drawn where it was, then eased to the target.
    EXPECT_EQ(glide_selection(g, 1, 0, r_b3, b3, area, 10.0, 2, true), a1);
    EXPECT_TRUE(g.animating);
    const toolkit::Rect half = glide_selection(g, 1, 0, r_b3, b3, area, 10.06, 3, true);
    EXPECT_NEAR(half.x, b3.x + (a1.x - b3.x) * 0.125, 1e-9);
    EXPECT_EQ(glide_selection(g, 1, 0, r_b3, b3, area, 10.13, 4, true), b3);
    EXPECT_FALSE(g.animating);
    // Without animations, or after frames without the grid, it jumps.
    EXPECT_EQ(glide_selection(g, 1, 0, r_a1, a1, area, 11.0, 5, false), a1);
    EXPECT_EQ(glide_selection(g, 1, 0, r_b3, b3, area, 12.0, 9, true), b3);
}

// The generic family by the face's name: what a face the loader has not
// registered is drawn in (a window opened earlier in the process may have
// registered the real faces, so the rule is checked on its own).
TEST(CellFonts, FamilyByFaceName) {
    EXPECT_EQ(generic_cell_font_family("Consolas", true, false), "mono");
    EXPECT_EQ(generic_cell_font_family("Microsoft Sans Serif", false, false), "cell");
    EXPECT_EQ(generic_cell_font_family("Times New Roman", false, true), "serif");
    EXPECT_EQ(generic_cell_font_family("calibri", true, true), "cell-bold-italic");
    EXPECT_EQ(generic_cell_font_family("", false, true), "cell-italic");
    EXPECT_EQ(cell_font_family("No Such Face 0x7f", true, false), "cell-bold");
}

}  // namespace
}  // namespace kg::sheet::ui
