#include <gtest/gtest.h>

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

TEST(CellFonts, FamilyByFaceName) {
    EXPECT_EQ(cell_font_family("Consolas", true, false), "mono");
    EXPECT_EQ(cell_font_family("Microsoft Sans Serif", false, false), "cell");
    EXPECT_EQ(cell_font_family("Times New Roman", false, true), "serif");
    EXPECT_EQ(cell_font_family("calibri", true, true), "cell-bold-italic");
    EXPECT_EQ(cell_font_family("", false, true), "cell-italic");
}

}  // namespace
}  // namespace kg::sheet::ui
