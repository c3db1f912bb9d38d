// The grid view: the active sheet of the active workbook as cells with row
// and column headers, frozen panes, the selection and a vertical scroll
// bar. Shown once per frame; between frames it keeps only `GridViewState`
// (what the last frame laid out, for hit tests and the control channel)
// and the sheet's scroll offset, which the caller owns.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "components/engine/lib/engine.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/grid/cell_decoration.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// Which cell was active when the grid last showed a sheet.
struct ActiveCellMark {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    CellRef cell;
    friend bool operator==(const ActiveCellMark&, const ActiveCellMark&) = default;
};

struct GridViewState {
    std::optional<toolkit::Rect> grid_rect;         // the whole area given to the grid, the bar's strip excluded
    std::optional<toolkit::Rect> shown_cells_rect;  // right of the row headers, below the column headers
    std::optional<GridLayout> last_layout;          // the last frame's layout
    std::uint64_t layout_doc = 0;                   // whose sheet it laid out
    std::uint32_t layout_sheet = 0;
    double grid_ms = 0;                             // how long the last frame's grid took
    bool reveal_active_cell = false;                // set by others: scroll the active cell into view
    std::optional<ActiveCellMark> last_active;
    // Set by the window: offered each click on a cell first (its click
    // count and modifiers); true when it took the click (the selection then
    // stays). The cell editor points at cells through it.
    std::function<bool(CellRef cell, int count, toolkit::Modifiers modifiers)> cell_click;
};

// The next step of the zoom table up or down from a percent.
std::uint16_t next_zoom_step(std::uint16_t zoom, bool up);

// Shows one frame of the grid in the region's room. `scroll` is the active
// sheet's scroll offset (sheet units), read and written back.
// `decorations`, when given, marks cells over their formatting (the data
// sheet's chart roles).
void show_sheet_grid(toolkit::Ui& region, GridViewState& view, Engine& engine, std::pair<float, float>& scroll,
                     const UiPalette& palette, const std::function<double()>& now_ms,
                     const CellDecorationProvider* decorations = nullptr);

// The centre of a cell of the active sheet as the last frame placed it;
// none before a frame has laid the grid out.
std::optional<toolkit::Point> cell_screen_center(const GridViewState& view, const Engine& engine, CellRef cell);

}  // namespace kg::sheet::ui
