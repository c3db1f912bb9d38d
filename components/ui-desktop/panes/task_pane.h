// The task pane at the window's right edge: one tool at a time, chosen by
// `SpreadsheetUi::task_pane`, under a title row with a close button. The
// tool built here is the chart format pane ("formatChart", "Format Chart
// Area"): seven collapsing sections that edit the selected chart through
// `chart.set`, `chart.changeColors` and `chart.quickLayout` on the command
// road. The Watch Window and the Selection pane list what the engine's
// queries give each frame. The Comments tool lists the active sheet's
// comment threads, each on a card with its replies, a reply field and its
// Delete and Resolve (Reopen) buttons.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/model/workbook/charts.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/context.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The title of a pane kind ("Watch Window", "Comments", "Selection",
// "Format Chart Area"); empty for any other text.
std::string task_pane_title(std::string_view kind);

// The chart types the "Chart Type" section offers: label, "type", "subtype".
struct ChartTypeChoice {
    const char* label;
    const char* type;
    const char* subtype;
};
const std::vector<ChartTypeChoice>& chart_type_choices();

// The name and colour (0xRRGGBB) of each series of a chart as the "Series"
// section lists them: as the chart's series resolve on the active sheet,
// else "Series N" in grey (#A0A0A0).
std::vector<std::pair<std::string, std::uint32_t>> chart_series_rows(const Workbook* workbook, std::uint32_t sheet,
                                                                      const Chart& chart);

// The arguments of the one `chart.set` a committed size edit sends: both
// sides, each kept within 40..4000.
Json chart_size_args(std::uint32_t chart, double width, double height);

// Shows the pane for one frame when a kind is set (the comments kind turns
// the comments on instead); before the central panel, so that the grid
// takes the room left.
void show_task_pane(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui
