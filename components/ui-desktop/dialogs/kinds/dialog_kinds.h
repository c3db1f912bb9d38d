// Opening a dialog: the initial `DialogState` of every kind, built from the
// window's state, the active workbook and the arguments of `dialog:<kind>`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ui_services.h"

namespace kg::sheet::ui {

// None for an unknown kind, for the kinds that only open a task pane
// (`is_pane_request_kind`) and for a kind that cannot open now (its message
// says why). `known`, when given, is false only for a kind that names no
// dialog or pane.
std::optional<DialogState> build_dialog_state(SpreadsheetUi& ui, const std::string& kind, Json args,
                                              bool* known = nullptr);
bool is_pane_request_kind(std::string_view kind);

// Where a chart of the active sheet takes its data: the range recorded
// with it, its first series' categories (both without "="), and its
// series' names as shown. None without an active sheet or such a chart.
struct ChartSources {
    std::string range;
    std::string categories;
    std::vector<std::string> names;
};
std::optional<ChartSources> select_data_sources(const SpreadsheetUi& ui, std::uint64_t chart_id);

// The Insert Chart dialog's list: the fixed "All Charts" table on that tab,
// else the engine's recommendations kept in `data`.
std::vector<ChartChoice> chart_choices(const DialogState& state);
// Selects choice `index` and keeps its type and subtype in `values`; an
// index past the list changes nothing.
void select_chart_choice(DialogState& state, std::size_t index);

// The selection's primary range ("B3", "A1:C5", "A:C") and the active cell
// of the active view; empty without one.
std::string selection_text(const SpreadsheetUi& ui);
std::string active_cell_text(const SpreadsheetUi& ui);
// "=" + quoted sheet name + "!" + the primary range's corners as "$B$3".
std::optional<std::string> selection_absolute_reference(const SpreadsheetUi& ui);
// The active view's active sheet; null without one.
const Sheet* active_sheet(const SpreadsheetUi& ui);
// The column width in characters of the book's digit width (as its files
// store widths) shown for a width in pixels.
double column_width_chars(const Workbook& workbook, float pixels);

}  // namespace kg::sheet::ui
