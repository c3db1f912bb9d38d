// The two bars along the bottom of the window: the status bar (the edit
// mode, the workbook's notices, the selection's sum, count and average, the
// view buttons and the zoom) and above it the sheet tab bar (previous and
// next sheet, the list of all sheets, the tabs with their menu, a new sheet
// and the grid's horizontal scroll bar). Both are drawn every frame from the
// UI state and the workbook; every action is a command along the road.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/engine.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// ---- the status bar
// One step of the zoom buttons: the next ten above (at most 400) or below
// (at least 10).
std::uint16_t zoom_in_percent(std::uint16_t zoom);
std::uint16_t zoom_out_percent(std::uint16_t zoom);
// A statistic in the number format at the active cell ("General" shows as
// "#,##0.##########"), trailing points dropped.
std::string format_status_number(const Workbook& workbook, const Sheet& sheet, CellRef active, double value);
// The statistics of a selection larger than one cell, left to right:
// "Average: …", "Count: …", "Sum: …" (each only when it applies), the
// words in the interface language.
std::vector<std::string> status_statistics_texts(const Workbook& workbook, const Sheet& sheet, const Selection& selection,
                                                 UiLanguage language = UiLanguage::En);
// The same texts for the active document's active sheet, worked out again
// only when its workbook version, active sheet, selection or the interface
// language changed since the last frame (`SpreadsheetUi::status_statistics`).
const std::vector<std::string>& kept_status_statistics_texts(SpreadsheetUi& ui, const OpenWorkbook& document);
// The workbook's notices after the mode word: macros kept, manual
// calculation, the first circular reference, the paste prompt.
struct StatusNotice {
    std::string text;
    bool warning = false;
};
std::vector<StatusNotice> status_notices(const SpreadsheetUi& ui);

// ---- the sheet tabs
struct SheetTabEntry {
    std::string name;
    std::uint32_t sheet = 0;
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    bool active = false;
    friend bool operator==(const SheetTabEntry&, const SheetTabEntry&) = default;
};
// One entry a sheet that is not hidden, in workbook order.
std::vector<SheetTabEntry> sheet_tab_entries(const Workbook& workbook);
// A tab's width for its name's width: max(w + 32, 72).
double sheet_tab_width(double text_width);
// Where a tab dragged to x lands: slots = round((x - centre) / width); none
// for no slot, else sheet + slots, at least 0.
std::optional<std::uint64_t> sheet_tab_drop_target(std::uint32_t sheet, double x, double centre, double width);
// Switches to another sheet by COMMAND ("sheet.activate", "sheet.next",
// "sheet.previous"): while a formula being typed waits for a reference the
// edit stays open (a cell of the other sheet can be pointed at); otherwise an
// open edit is committed first, and a refused one keeps the sheet.
void switch_sheet(SpreadsheetUi& ui, std::string_view command, const Json& args);
void activate_sheet(SpreadsheetUi& ui, std::uint32_t sheet);

// ---- the sheet tab menu
struct SheetTabMenuEntry {
    enum class Action : std::uint8_t { Command, Dialog, Rename, TabColor, Separator, Close };
    Action action = Action::Command;
    std::string label;
    std::string id;  // command id or dialog kind
    Json args;
};
// The entries for a right click on sheet `sheet`; the protect entry follows
// the active sheet's protection.
std::vector<SheetTabMenuEntry> sheet_tab_menu_entries(const Workbook& workbook, std::uint32_t sheet);
// Starts renaming a tab in place, as a double click does.
void begin_sheet_rename(SpreadsheetUi& ui, std::uint32_t sheet, const std::string& name);

// ---- the grid's horizontal scroll bar in the tab row
struct TabRowScroll {
    double range = 0;      // I: how far the sheet scrolls
    double visible = 0;    // G
    double thumb = 0;      // M
    double thumb_left = 0; // the thumb's left edge
};
// The bar's thumb for a track of `track` (left, width), the sheet's used
// range (its stored cells') and the last grid layout.
TabRowScroll tab_row_scroll(const std::optional<RangeRef>& used, const GridLayout& layout, double offset, double track_left,
                            double track_width, bool right_to_left);

// ---- the panels
void show_status_bar(SpreadsheetUi& ui, toolkit::Context& ctx);
void show_sheet_tab_bar(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui
