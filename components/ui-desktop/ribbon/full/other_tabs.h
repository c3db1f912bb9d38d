// The full ribbon's tab bodies beyond Home: Insert, Formulas, Data, Review
// and View, and the contextual Chart Design and Table Design. Each control
// runs an engine command or opens a dialog through the command road, shows
// its key-tip badge and re-reads its state from the model every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/json.h"
#include "components/ui-desktop/ribbon/common/tab_menus.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

void insert_tab(SpreadsheetUi& ui, toolkit::Ui& body);
void formulas_tab(SpreadsheetUi& ui, toolkit::Ui& body);
void data_tab(SpreadsheetUi& ui, toolkit::Ui& body);
void review_tab(SpreadsheetUi& ui, toolkit::Ui& body);
void view_tab(SpreadsheetUi& ui, toolkit::Ui& body);
// Nothing without a selected object.
void chart_design_tab(SpreadsheetUi& ui, toolkit::Ui& body);
// Nothing unless the active cell lies in a table.
void table_design_tab(SpreadsheetUi& ui, toolkit::Ui& body);

// The Insert tab's six chart families: the tooltip, the id a key tip opens
// its menu by, the icon and the kinds its menu lists.
struct ChartFamily {
    std::string_view label;
    std::string_view keytip;
    int icon;
    std::span<const ChartTypeEntry> kinds;
};
std::span<const ChartFamily> chart_families();

}  // namespace kg::sheet::ui
