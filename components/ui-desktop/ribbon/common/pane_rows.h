// Small row bodies other parts of the window draw inside their own frames:
// the Report Layout entries of the PivotTable Fields pane, the Watch
// Window's table, and the title row of the notice box. (The compact
// ribbon's row of groups is `data_sheet_group_row`, ds_ribbon.h.)
#pragma once

#include <functional>
#include <string>

#include "base/json.h"
#include "components/engine/lib/engine.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// "Compact", "Outline", "Tabular": a click runs `pivot.layout` for the pivot.
void pivot_report_layout_items(toolkit::Ui& ui, SpreadsheetUi& state, const std::string& pivot);

// A grid of four columns: the header row, then each watch's cell, value and
// formula (strings only; anything else shows empty) and a "✕" that removes
// it straight through the engine (its answer is not looked at). `watches`
// is what `formulas.watchWindow` answered; anything but an array is none.
void watch_window_list(toolkit::Ui& ui, const Json& watches, Engine& engine);

// The notice's icon (warning or information), a 6-point gap, the title at
// 12.5 points, then `dismiss_part` in a right-to-left row.
void notice_title_row(toolkit::Ui& ui, const std::string& title, bool warning, toolkit::Color icon_colour,
                      toolkit::Color title_colour, const std::function<void(toolkit::Ui&)>& dismiss_part);

}  // namespace kg::sheet::ui
