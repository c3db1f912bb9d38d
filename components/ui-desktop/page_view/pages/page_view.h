// The page layout view in the window's central panel: the active sheet as
// printed pages (paper, shadow, the cells in each printable area with the
// charts, pictures and shapes over them as they print, "Click to add data"
// on the pages past the printed ones), the rulers with their
// margin handles, the headers and footers and their editor. The wheel
// scrolls the pages (Shift sideways); a click on a page's cells selects
// the cell (Shift extends the selection to it), a drag from one selects the
// range to the cell nearest the pointer, across the gaps between pages.
#pragma once

#include <cstdint>
#include <vector>

#include "components/ui-desktop/grid/sheet_objects.h"
#include "components/ui-desktop/page_view/layout/page_view_model.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The visible printable area of a page on screen with its visible cells,
// and the drawing objects painted on it (none on the pages past the 96th
// painted) with the clip they keep to, for a right-to-left view to move
// each object whole.
struct PaintedPageArea {
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    toolkit::Rect rect;
    std::vector<DrawnObjectSpan> objects;
    toolkit::Rect objects_clip;
};

// The pages of one frame: at most 2,000 visited, the cells of at most 96.
std::vector<PaintedPageArea> page_view_placeholders(SpreadsheetUi& ui, const toolkit::Painter& painter,
                                                    const PageView& view, const Workbook& workbook,
                                                    std::uint32_t sheet, const UiPalette& palette);

// One frame of the view in the region's room.
void show_page_view(SpreadsheetUi& ui, toolkit::Ui& region);

}  // namespace kg::sheet::ui
