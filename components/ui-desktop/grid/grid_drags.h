// The grid's drags that change the sheet: a column or row resized by its
// header border (a double click fits it to its contents), the freeze lines
// moved by their grips, the fill handle dragged or double-clicked, the
// selected range moved by its border and selected whole columns moved by
// their header. The grid does not run commands itself: each finished step
// becomes a `GridCommand` that the window sends along the command road after
// the frame (`GridViewState::commands`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/engine.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// A command the grid asks the window to run.
struct GridCommand {
    enum class Road : std::uint8_t {
        Ui,       // run_ui_command: failures shown, the data sheet's allow-list applies
        Execute,  // execute_ui_command; a failure shows in the message box when `report` is set
        Engine,   // straight to the engine, the answer dropped
    };
    Road road = Road::Ui;
    std::string id;
    Json args;
    bool report = false;
    // A live resize step after the first of its drag: its undo entry is
    // folded into the step before, so one undo takes the whole drag back.
    bool coalesce = false;
    bool focus_grid = false;  // the grid takes the keyboard focus afterwards
    bool after_success = false;  // runs only when the command before it succeeded
};

// The drag in progress, kept between frames.
struct GridDragState {
    enum class Kind : std::uint8_t { None, ColumnResize, RowResize, Freeze, Fill, SelectionMove, ColumnMove };
    Kind kind = Kind::None;
    std::uint32_t line = 0;      // the resized column or row
    double press = 0;            // the press's x (columns) or y (rows)
    double start_size = 0;       // sheet units
    bool columns_axis = false;   // Freeze
    RangeRef source;             // Fill, SelectionMove, ColumnMove
    CellRef pressed;             // SelectionMove
    bool has_target = false;
    std::uint32_t target_count = 0;  // Freeze
    RangeRef target_range;           // Fill
    CellRef target_cell;             // SelectionMove
    std::uint32_t insertion = 0;     // ColumnMove
    std::optional<double> last_size; // the last size sent by a resize
    bool stepped = false;            // a resize step ran in this drag
};

// ---- hit tests (laid-out coordinates: mirror the pointer first on a
// right-to-left sheet)
struct BorderHit {
    std::uint32_t line = 0;
    double at = 0;  // the border's screen position
};
// The column border within 4 points of x: the column under x, then the one
// before it.
std::optional<BorderHit> column_border_hit(const GridLayout& layout, const Sheet& sheet, double x);
// The row border within 3 points of y.
std::optional<BorderHit> row_border_hit(const GridLayout& layout, const Sheet& sheet, double y);
// The freeze count a freeze grip dropped at the point gives: the nearer
// line boundary as the grid shows its lines there (a frozen strip that
// starts below row 1, the scrolled lines past it), leaving at least 40
// points of cells after the line.
std::uint32_t freeze_split_at(const GridLayout& layout, toolkit::Point p, bool columns);
// Where the freeze guide of a drag to `count` lines stands on screen: the
// line's edge as the grid shows it now, under the pointer that chose it.
double freeze_guide_at(const GridLayout& layout, std::uint32_t count, bool columns);
// The freeze grips: a 3-point line on the frozen edge along the first 40 %
// of the header band, hit a pixel and a half round it (the grid's shared
// screen-region test).
bool in_column_freeze_grip(const GridLayout& layout, toolkit::Point p);
bool in_row_freeze_grip(const GridLayout& layout, toolkit::Point p);
// The fill handle: a 9 x 9 square on the range's bottom-right corner, in a
// pane that shows that corner's cell.
bool fill_handle_hit(const GridLayout& layout, const Sheet& sheet, const RangeRef& range, toolkit::Point p);
// The selection's border band: within 3 points of the range's edge.
bool selection_border_hit(const GridLayout& layout, const Sheet& sheet, const RangeRef& range, toolkit::Point p);

// ---- what the steps send
// The source range of a drag: the selection's last range, else the active cell.
RangeRef drag_source_range(const Selection& selection);
// "Width: 8.43 (64 pixels)" for a width in sheet units, in characters of
// the book's digit width (7 pixels for Calibri 11).
std::string column_width_tip(double width, int digit_width);
// "Height: 15.00 (20 pixels)".
std::string row_height_tip(double height);
// The columns a resize of column k sets: every selected whole-column range
// when one of them holds k, else k's whole column ("C:C").
std::string resized_columns_text(const Selection& selection, std::uint32_t column);
// The rows: "6:8" ranges joined by "," or the row alone ("6:6").
std::string resized_rows_text(const Selection& selection, std::uint32_t row);
// Whether a selected whole-column (whole-row) range holds the line.
bool selected_whole_column_holds(const Selection& selection, std::uint32_t column);
bool selected_whole_row_holds(const Selection& selection, std::uint32_t row);
// The fit of a double-clicked header border: every selected line when a
// selected whole-line range holds it ({}), else that line alone
// ({"cols": "C:C"}, {"rows": "5:5"}).
GridCommand autofit_column_width_command(const Selection& selection, std::uint32_t column);
GridCommand autofit_row_height_command(const Selection& selection, std::uint32_t row);
// The fill target: the source extended along the axis on which the pointer
// lies farther outside it (ties vertical); the source while it is inside.
RangeRef fill_target_range(const RangeRef& source, CellRef pointer);
// The last row a double click on the fill handle fills to: down the guide
// column (left of the source, or right of it at column A) while its cells
// hold something; none when the row after the source is empty.
std::optional<std::uint32_t> fill_down_last_row(const Sheet& sheet, const RangeRef& source);
// The moved range's new top-left, kept on the sheet.
CellRef selection_move_target(CellRef source_top_left, CellRef pressed, CellRef pointer);
// The column a dragged column header is dropped before (past a column's
// middle counts as after it), and whether that moves the range at all.
std::uint32_t column_move_insertion(const GridLayout& layout, const Sheet& sheet, double x);
bool column_move_moves(const RangeRef& columns, std::uint32_t insertion);

// ---- the drags, once a frame
struct GridDragInput {
    const GridLayout& layout;
    const Sheet& sheet;
    const Selection& selection;
    const toolkit::Response& response;  // the grid area's
    std::optional<toolkit::Point> press;    // laid-out coordinates
    std::optional<toolkit::Point> pointer;  // laid-out coordinates
    bool double_click = false;              // a primary double click in this frame
    bool ctrl = false;
    bool freeze_allowed = true;
    bool editor_open = false;
    // Its Normal font's digit is the unit of the width tip's characters
    // (measured while a column is resized); none: Calibri 11's.
    const Workbook* workbook = nullptr;
};
// Starts, steps and ends the drags of this frame, appending commands and
// the resize tip; true when the frame's press or click belonged to them (the
// grid then does not select a cell with it).
bool handle_grid_drags(GridDragState& state, const GridDragInput& in, std::vector<GridCommand>& commands,
                       std::optional<std::string>& tip);

}  // namespace kg::sheet::ui
