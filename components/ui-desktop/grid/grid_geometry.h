// The grid's layout of one frame: where columns and rows start on screen,
// the rectangles of cells, merges and ranges, and the cell under a point.
// Rebuilt every frame from the sheet, the viewport and the scroll offset;
// nothing of it is stored in the workbook.
//
// Units: row heights and column widths are sheet units (pixels at 100 %);
// one sheet unit is `scale` screen points, scale = 0.8 x zoom.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/data/outline_groups.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/workbook.h"
#include "toolkit/geometry/geometry.h"

namespace kg::sheet::ui {

inline constexpr std::uint32_t kGridRows = 1048576;
inline constexpr std::uint32_t kGridColumns = 16384;

struct GridLayout {
    // The row and column outlines (deepest level and groups) of the sheet.
    std::shared_ptr<const OutlineSummary> row_outline;
    std::shared_ptr<const OutlineSummary> column_outline;
    std::shared_ptr<const LineOffsets> row_offsets;
    std::shared_ptr<const LineOffsets> column_offsets;
    toolkit::Rect viewport;   // headers and cells
    toolkit::Rect cell_area;  // the viewport less the headers on the left and top
    float scroll_x = 0;       // sheet units past the first unfrozen column and row
    float scroll_y = 0;
    float scale = 0.8f;       // screen points per sheet unit
    float row_header_width = 0;
    float column_header_height = 0;
    std::uint32_t frozen_rows = 0;
    std::uint32_t frozen_columns = 0;
    // The first frozen row and column the frozen strips show: frozen lines
    // that would take more than three quarters of the cells' area show their last ones
    // (the lines past the freeze stay in reach, and a frame draws only what
    // fits), the strip starting at these.
    std::uint32_t first_frozen_row = 0;
    std::uint32_t first_frozen_column = 0;
    float frozen_width = 0;   // the frozen strips' extent on screen
    float frozen_height = 0;
    // The outline gutters left of the row headers and above the column
    // headers.
    float row_outline_width = 0;
    float column_outline_height = 0;
    bool right_to_left = false;
};

// The zoom factor of a sheet's zoom percent: clamp(zoom / 100, 0.1, 4).
float grid_zoom_factor(std::uint16_t zoom);
// Round half away from zero on 32-bit floats.
float grid_round(float v);

// A sheet's line offsets and outlines: what a layout needs of its line
// records.
struct GridLines {
    std::shared_ptr<const LineOffsets> rows;
    std::shared_ptr<const LineOffsets> columns;
    std::shared_ptr<const OutlineSummary> row_outline;
    std::shared_ptr<const OutlineSummary> column_outline;
};
GridLines grid_lines(const Sheet& sheet);

// The lines of one version of a sheet, kept between frames: a sheet's data
// never changes (an edit gives the sheet new data), so a frame walks none
// of a sheet's line records unless the sheet changed.
struct GridLineCache {
    std::weak_ptr<const Sheet> sheet;
    GridLines lines;
    std::uint32_t builds = 0;  // how often the lines were worked out (for tests)
};
const GridLines& grid_lines_for(GridLineCache& cache, const std::shared_ptr<const Sheet>& sheet);

GridLayout grid_metrics_for_zoom(const Sheet& sheet, toolkit::Rect viewport, float scroll_x, float scroll_y);
// The same with the sheet's lines already worked out (a frame reuses them).
GridLayout grid_metrics_for_zoom(const Sheet& sheet, toolkit::Rect viewport, float scroll_x, float scroll_y,
                                 const GridLines& lines);

float grid_col_offset(const GridLayout& layout, std::uint32_t column);
float grid_row_offset(const GridLayout& layout, std::uint32_t row);
toolkit::Rect cell_screen_rect(const GridLayout& layout, const Sheet& sheet, std::uint32_t row, std::uint32_t column);
toolkit::Rect range_screen_rect(const GridLayout& layout, const Sheet& sheet, const RangeRef& range);
// Where the sheet's origin (the top-left corner of A1) lies as the pane
// showing the cell `in_pane` places its lines: each pane runs the sheet's
// lines on past its edges from its own start (unscrolled, all panes agree).
toolkit::Point pane_sheet_origin(const GridLayout& layout, CellRef in_pane);
// A range's rectangle as that pane places it: a merge across a frozen edge
// is one cell in each pane, each showing its own part of it.
toolkit::Rect pane_range_rect(const GridLayout& layout, const RangeRef& range, CellRef in_pane);
// The merge holding the cell, if any.
const RangeRef* merge_at(const Sheet& sheet, CellRef cell);
// The rectangle of the merge holding the cell, else of the cell.
toolkit::Rect cell_or_merge_rect(const GridLayout& layout, const Sheet& sheet, CellRef cell);
std::uint32_t column_at_x(const GridLayout& layout, float x);
std::uint32_t row_at_y(const GridLayout& layout, float y);
CellRef cell_at_point(const GridLayout& layout, toolkit::Point p);
// Bounds included.
bool point_in_cells_area(const GridLayout& layout, toolkit::Point p);
// The column header band (above the cells, from the cells' left edge on) and
// the row header band (left of the cells, from their top edge down); never
// while the headings are hidden.
bool in_column_header_band(const GridLayout& layout, toolkit::Point p);
bool in_row_header_band(const GridLayout& layout, toolkit::Point p);
// The scroll values that bring a row (column) to the start of the
// scrolling part.
float row_scroll_offset(const GridLayout& layout, std::uint32_t row);
float column_scroll_offset(const GridLayout& layout, std::uint32_t column);

// The visible rows and columns of the scrolling part (first, last).
std::pair<std::uint32_t, std::uint32_t> visible_scrolling_rows(const GridLayout& layout);
std::pair<std::uint32_t, std::uint32_t> visible_scrolling_columns(const GridLayout& layout);

// The filter button a cell carries: the header row of the sheet's
// AutoFilter range (filtered when a criterion is set on the column) and of
// every table with a header row and filter buttons (never marked filtered).
struct FilterButton {
    bool filtered = false;
};
std::optional<FilterButton> filter_button_at(const Sheet& sheet, std::uint32_t row, std::uint32_t column);
// The room the text of a cell with a filter button leaves for it, in sheet
// units: 16.666666 at 100 % and above, more below (the button keeps a
// usable size when zoomed out).
double filter_button_reserve(const Sheet& sheet);
// The button's square in the bottom-right corner of the cell, inset by
// 2 x scale; empty when the cell carries none.
toolkit::Rect filter_button_rect(const GridLayout& layout, const Sheet& sheet, std::uint32_t row, std::uint32_t column);

// A rectangle less a hole: the bands above and below the overlap and the
// parts left and right of it; the rectangle whole when they do not meet.
std::array<toolkit::Rect, 4> rect_minus_hole(toolkit::Rect a, toolkit::Rect hole);

// Where the in-cell editor sits over `box` (the edited cell or its merged
// range, laid out left to right): as wide as the cell or the text needs
// (`content`), never past the grid's right edge, and as high as its lines;
// clipped to the pane that holds `cell`, so a frozen cell's editor stays in
// the frozen strip. Both are mirrored about the grid's centre line when
// `mirror_sum` is given (a right-to-left sheet).
struct CellEditorFrame {
    toolkit::Rect rect;
    toolkit::Rect clip;
};
CellEditorFrame cell_editor_frame(const GridLayout& layout, CellRef cell, toolkit::Rect box, toolkit::Size content,
                                  toolkit::Rect grid, std::optional<double> mirror_sum);

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

// The pieces of a range's place, one for each pane it reaches (frozen
// columns and scrolling columns by frozen rows and scrolling rows): the
// bands of the cell area that clip its painting.
std::vector<toolkit::Rect> pane_rects_for_range(const GridLayout& layout, const RangeRef& range);
// The rule that applies to a cell (the first whose range holds it) when it
// is a list with an in-cell drop-down; null otherwise, even when a later
// list rule holds the cell too.
const Validation* dropdown_list_rule_at(const Sheet& sheet, std::uint32_t row, std::uint32_t column);
// The drop-down button of a list validation with an in-cell drop-down on
// a cell (dropdown_list_rule_at decides): a square of
// the cell's height (14 to 22 points) just right of the cell, bottoms
// aligned; none for other rules or a cell scrolled under the frozen panes.
std::optional<toolkit::Rect> validation_dropdown_rect(const Sheet& sheet, const GridLayout& layout, std::uint32_t row,
                                                      std::uint32_t column);

}  // namespace kg::sheet::ui
