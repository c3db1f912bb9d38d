#include <gtest/gtest.h>

#include <memory>

#include "components/ui-desktop/grid/grid_geometry.h"

namespace kg::sheet::ui {
namespace {

// A frame lays out from lines kept for the shown version of the sheet: the
// same sheet again reuses them, an edited sheet (new data) or another one
// has them worked out again, and a layout takes its outline gutters from
// them.
TEST(GridLines, KeptForOneVersionOfASheet) {
    auto first = std::make_shared<Sheet>(new_sheet("S"));
    first->rows[4].size = 40.0f;
    first->rows[9].outline = 2;
    first->cols[1].outline = 1;
    SharedSheet shown = first;
    GridLineCache cache;
    const GridLines& lines = grid_lines_for(cache, shown);
    EXPECT_EQ(lines.rows->offset_of(5), 4 * 20.0 + 40.0);
    EXPECT_EQ(lines.row_outline_level, 2);
    EXPECT_EQ(lines.column_outline_level, 1);
    const auto rows = lines.rows;
    const GridLayout layout = grid_metrics_for_zoom(*shown, {0, 0, 800, 600}, 0, 0, grid_lines_for(cache, shown));
    EXPECT_EQ(cache.builds, 1u);
    EXPECT_EQ(cache.lines.rows, rows);
    EXPECT_EQ(layout.row_outline_level, 2);
    EXPECT_GT(layout.row_outline_width, 0);

    auto edited = std::make_shared<Sheet>(*shown);
    edited->rows.erase(9);
    edited->rows[4].size = 10.0f;
    shown = edited;
    const GridLines& again = grid_lines_for(cache, shown);
    EXPECT_EQ(cache.builds, 2u);
    EXPECT_EQ(again.row_outline_level, 0);
    EXPECT_EQ(again.rows->offset_of(5), 4 * 20.0 + 10.0);
    // The shown version freed: a sheet made after it is never taken for it.
    edited.reset();
    shown.reset();
    shown = std::make_shared<Sheet>(new_sheet("T"));
    (void)grid_lines_for(cache, shown);
    EXPECT_EQ(cache.builds, 3u);
    EXPECT_EQ(cache.lines.rows->offset_of(5), 5 * 20.0);
}

}  // namespace
}  // namespace kg::sheet::ui
