// Marks the grid draws over its cells that are no cell formatting: the
// drop-down button of a list validation on the active cell, the arrows of
// Trace Precedents and Trace Dependents, the page marks of the page-break
// preview, and which copied cells keep their moving border. All are painted in unmirrored coordinates into the
// grid's layer (clipped to the cell area), so a right-to-left sheet mirrors
// them with the cells.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/engine.h"
#include "components/ui-desktop/grid/cell_decoration.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// One printed page of the active sheet: its cells and its number.
struct PageMark {
    std::uint32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0, page = 0;
    friend bool operator==(const PageMark&, const PageMark&) = default;
};

// The pages of the page-break preview, kept until the workbook, its change
// counter or the sheet changes.
struct PageBreakCache {
    std::uint64_t doc = 0;
    std::uint64_t edit_count = 0;
    std::uint32_t sheet = 0;
    bool filled = false;
    std::vector<PageMark> pages;
};

// The areas copied or cut from `sheet` of the document `doc`, which keep a
// moving dashed border; none for another sheet or document. The sheet is
// known by its name in the copy: sheets inserted, moved or deleted since
// shift the sheet's place, not its name.
std::vector<RangeRef> copied_areas_on_sheet(const std::optional<ClipboardContent>& clipboard, std::uint64_t doc,
                                            const Sheet& sheet);

// The pages of `sheet_name` in a print preview's result ("pageList"
// entries of that sheet with an A1 "range" and a non-negative whole
// "page"; the page's low 32 bits kept).
std::vector<PageMark> page_marks_from_preview(const Json& preview, const std::string& sheet_name);
// The cached pages of the active sheet, the preview run again when the
// key moved (a failed preview gives no pages).
const std::vector<PageMark>& page_break_pages(PageBreakCache& cache, Engine& engine);

// The marks a provider puts over the visible cells of a pane (rows r0..r1,
// columns c0..c1; hidden rows and columns asked nothing): fills and rules
// first, then every cell's tags, so that no neighbour's fill covers a tag.
void paint_cell_decorations(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet,
                            const CellDecorationProvider& provider, std::uint32_t r0, std::uint32_t r1, std::uint32_t c0,
                            std::uint32_t c1);

// The button of a list validation with an in-cell drop-down on the active
// cell, drawn over it.
void paint_validation_button(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet, CellRef active);
// The results of the last trace (an array of {"sheet", "range"} or
// {"sheet", "cell"}), as arrows to or from the active cell.
void paint_trace_arrows(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet, const Json& arrows,
                        CellRef active);
// Shades the cells outside the pages, outlines each page dashed with its
// "Page N" and the printed area solid.
void paint_page_breaks(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet,
                       const std::vector<PageMark>& pages);

}  // namespace kg::sheet::ui
