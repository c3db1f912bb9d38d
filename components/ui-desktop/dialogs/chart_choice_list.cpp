/*
 * Draws the chart choices as rows of icon and label for the Insert Chart dialog. The chosen row
 * lives in state.selected, while a double click is reported by return value, which the dialog
 * turns into the same apply flag that OK uses.
 */
#include "components/ui-desktop/dialogs/dialog_bodies.h"
#include "components/ui-desktop/dialogs/dialog_host.h"
#include "components/ui-desktop/dialogs/dialog_kinds.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

bool chart_choice_list(toolkit::Ui& area, std::span<const ChartChoice> items, toolkit::Color icon, DialogState& state) {
    bool accept = false;
    for (std::size_t i = 0; i < items.size(); ++i)
        area.horizontal([&](toolkit::Ui& row) {
            icon_cell(row, chart_type_icon_kind(items[i].type), icon, 22, 2);
            const toolkit::Response r = list_row(row, state.selected == i, items[i].label, {200, 22});
            // A double click selects too, so the row it accepts is the one under the pointer and
            // not an earlier choice.
            if (r.clicked() || r.double_clicked()) select_chart_choice(state, i);
            if (r.double_clicked()) accept = true;
        });
    return accept;
}

void insert_chart_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    const std::vector<ChartChoice> items = chart_choices(state);
    toolkit::ScrollArea::vertical("insert_chart_choices").max_height(320).show(area, [&](toolkit::Ui& list) {
        // Only ever raises the flag, so an apply set before the list was drawn isn't lost.
        if (chart_choice_list(list, items, ui_palette(list.ctx()).text, state)) apply = true;
    });
    ok_cancel_row(area, ui, apply, keep_open);
}

}  // namespace kg::sheet::ui
