/*
 * Works out what the bottom bars show and what their controls do, apart from drawing: zoom steps,
 * selection statistics, notices, tab entries, menu entries and scroll thumb geometry. Most
 * functions are plain calculations on a workbook or layout passed in. The rest work on the shared
 * UI state, where the statistics texts are kept between frames and a tab rename is started. Sheet
 * changes go through one function that first settles an open cell edit. Sheets are identified
 * throughout by their position in the workbook, hidden ones included.
 */
#include "components/ui-desktop/bars/bottom_bars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/calc/recalc/recalc.h"
#include "components/core/cell_ref.h"
#include "components/core/decimal.h"
#include "components/model/display/cell_text.h"
#include "components/model/display/clipboard_text.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/language/translate.h"

namespace kg::sheet::ui {

std::uint16_t zoom_in_percent(std::uint16_t z) {
    // Integer division drops to the ten below before adding: 95 goes to 100, 100 to 110, and 400
    // stays at 400.
    return static_cast<std::uint16_t>(std::min(z / 10 * 10 + 10, 400));
}

std::uint16_t zoom_out_percent(std::uint16_t z) {
    // Rounds up to a ten before subtracting, so 95 goes to 90 and 100 also to 90; 10 stays at 10.
    return static_cast<std::uint16_t>(std::max((z + 9) / 10 * 10 - 10, 10));
}

std::string format_status_number(const Workbook& workbook, const Sheet& sheet, CellRef active, double value) {
    // The active cell's number format decides how the figures look, whatever formats the other
    // selected cells have.
    std::string code = workbook.styles.get(effective_style_id(sheet, active.row, active.col)).number_format();
    if (code == "General") {
        // Grouped thousands and at most ten significant digits, at most ten
        // of them decimals: an average of 57,564.1666… shows 57,564.16667.
        constexpr std::int32_t kDigits = 10;
        // Counts the digits before the decimal point. 57,564.1666… has five, which leaves five
        // decimals. Below 1, or for a non-finite value, the count is 0 and all ten go to decimals.
        const std::int32_t whole = std::isfinite(value) && std::fabs(value) >= 1 ? significant_digits(std::fabs(value)).exponent + 1 : 0;
        code = "#,##0." + std::string(static_cast<std::size_t>(std::clamp(kDigits - whole, 0, kDigits)), '#');
    }
    // With optional decimals a whole number comes out with a bare point, as "1,234.", which the
    // loop below strips.
    std::string text = format_cell_value(Value::number(value), code, workbook).text;
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::vector<std::string> status_statistics_texts(const Workbook& workbook, const Sheet& sheet, const Selection& selection,
                                                 UiLanguage language) {
    // A single cell or no selection has no statistics. Two separate one-cell ranges do count as a
    // selection.
    const bool single = selection.ranges.empty() ||
                        (selection.ranges.size() == 1 && selection.ranges[0].start == selection.ranges[0].end);
    if (single) return {};
    const SelectionStats stats = selection_statistics(sheet, selection.ranges);
    const auto word = [&](std::string_view key) { return std::string(translate(language, key)) + ": "; };
    std::vector<std::string> out;
    // The order Average, Count, Sum is relied on by the status bar, which places them from the
    // back. Figures with nothing behind them are left out, so the list can be empty.
    if (stats.average) out.push_back(word("Average") + format_status_number(workbook, sheet, selection.active_cell, *stats.average));
    if (stats.count > 0) out.push_back(word("Count") + std::to_string(stats.count));
    if (stats.numeric_count > 0) out.push_back(word("Sum") + format_status_number(workbook, sheet, selection.active_cell, stats.sum));
    return out;
}

// Recalculates only when the workbook object, active sheet, selection or language differs from the
// last call. An edit is noticed through a new workbook object; a change inside the same object
// would leave the old texts. The document must have a workbook, and the returned reference holds
// until the next recalculation.
const std::vector<std::string>& kept_status_statistics_texts(SpreadsheetUi& ui, const OpenWorkbook& document) {
    const SharedWorkbook& workbook = document.workbook;
    const std::uint32_t sheet = workbook->active_sheet;
    std::optional<StatusStatisticsKept>& kept = ui.status_statistics;
    const auto same_version = [&](const std::weak_ptr<const Workbook>& held) {
        // Compares ownership, not addresses. The weak pointer keeps its control block allocated,
        // so a new workbook cannot be mistaken for a freed one that had the same address.
        return !held.owner_before(workbook) && !workbook.owner_before(held) && !held.expired();
    };
    if (kept && same_version(kept->workbook) && kept->sheet == sheet && kept->selection == document.selection &&
        kept->language == ui.ui_state.language)
        return kept->texts;
    kept = StatusStatisticsKept{workbook, sheet, document.selection, ui.ui_state.language,
                                status_statistics_texts(*workbook, workbook->sheet(sheet), document.selection, ui.ui_state.language)};
    return kept->texts;
}

// The status bar stops at the first notice that does not fit, so the earlier ones here are the
// last to vanish.
std::vector<StatusNotice> status_notices(const SpreadsheetUi& ui) {
    std::vector<StatusNotice> out;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return out;
    const Workbook& wb = *doc->workbook;
    const auto tr = [&](std::string_view key) { return std::string(translate(ui.ui_state.language, key)); };
    // A first screen shows while the rest of the file is read.
    if (doc->reading_whole()) {
        out.push_back({tr("Opening\xE2\x80\xA6 the rest of the file is being read"), false});
    } else if (doc->values_unsettled()) {
        // The file's first full calculation runs on a worker (or is due
        // again after an edit): until it ends, cells out of the edits' reach
        // show the values the file holds.
        out.push_back({tr("Calculating\xE2\x80\xA6"), false});
    }
    // Shown in English in every language, like the circular-reference notice.
    if (wb.vba_project) out.push_back({"Macros preserved (not executed)", true});
    if (wb.calc.mode == CalcMode::Manual) out.push_back({tr("Calculate"), false});
    if (std::string circular = circular_reference_status(doc->calc, wb); !circular.empty())
        out.push_back({std::move(circular), true});
    if (std::string stopped = calculation_budget_status(doc->calc); !stopped.empty()) out.push_back({std::move(stopped), true});
    // Hidden while a cell is being edited, even though the copy marker is still there.
    if (ui.copy_marker && !ui.cell_edit) out.push_back({tr("Select destination and press Enter or choose Paste"), false});
    return out;
}

std::vector<SheetTabEntry> sheet_tab_entries(const Workbook& workbook) {
    std::vector<SheetTabEntry> out;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const Sheet& s = *workbook.sheets[i];
        if (s.visibility != SheetVisibility::Visible) continue;
        // Keeps the position among all sheets: with the second of three hidden, the tabs carry 0
        // and 2.
        SheetTabEntry e{s.name, static_cast<std::uint32_t>(i), std::nullopt, i == workbook.active_sheet};
        // Packed as 0xRRGGBB, so red 255, green 128, blue 0 gives 0xFF8000. A colour that cannot
        // be resolved counts as none.
        if (s.tab_color)
            if (const auto c = resolve_color(*s.tab_color, workbook.theme))
                e.color = (std::uint32_t{c->r} << 16) | (std::uint32_t{c->g} << 8) | c->b;
        out.push_back(std::move(e));
    }
    return out;
}

// Adds 32 points of padding with a floor of 72: a name 30 wide gets 72, one 60 wide gets 92.
double sheet_tab_width(double w) { return std::max(w + 32, 72.0); }

std::optional<std::uint64_t> sheet_tab_drop_target(std::uint32_t sheet, double x, double centre, double width) {
    // The drag distance in whole tab widths. From centre 200 to x = 330 at width 80 is 1.625,
    // rounded to 2 places right. Less than half a width rounds to 0 and means no move.
    const double q = std::round((x - centre) / width);
    if (std::isnan(q) || q == 0) return std::nullopt;
    const double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    const double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    // Held to the integer's limits first, since converting a double outside them is undefined.
    const std::int64_t slots = q <= lo ? std::numeric_limits<std::int64_t>::min()
                               : q >= hi ? std::numeric_limits<std::int64_t>::max()
                                         : static_cast<std::int64_t>(q);
    // Takes the magnitude without negating the smallest integer, which would overflow. Sheet 3
    // moved by -5 gives 5 >= 3 and stops at position 0.
    if (slots < 0 && static_cast<std::uint64_t>(-(slots + 1)) + 1 >= sheet) return 0;
    if (slots > 0 && static_cast<std::uint64_t>(slots) > std::numeric_limits<std::uint64_t>::max() - sheet)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(sheet) + slots);
}

void switch_sheet(SpreadsheetUi& ui, std::string_view command, const Json& args) {
    // An editor that can take a reference stays open across the switch, so the user can point at
    // cells on another sheet.
    if (ui.cell_edit && cell_editor_accepts_reference(*ui.cell_edit)) {
        (void)execute_ui_command(ui, command, args);
        return;
    }
    // Any other edit is committed first. If that fails, the sheet does not change and the edit
    // remains.
    if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return;
    run_ui_command(ui, command, args);
}

void activate_sheet(SpreadsheetUi& ui, std::uint32_t sheet) { switch_sheet(ui, "sheet.activate", Json{{"sheet", sheet}}); }

std::vector<SheetTabMenuEntry> sheet_tab_menu_entries(const Workbook& workbook, std::uint32_t i) {
    using A = SheetTabMenuEntry::Action;
    // Looks at the active sheet rather than sheet `i`, in line with the two protection dialogs,
    // which are opened without a sheet argument.
    const bool protected_sheet =
        workbook.active_sheet < workbook.sheets.size() && workbook.sheets[workbook.active_sheet]->protection.has_value();
    std::vector<SheetTabMenuEntry> e;
    e.push_back({A::Command, "Insert Sheet", "home.insertSheet", Json{{"before", i}}});
    e.push_back({A::Command, "Delete", "home.deleteSheet", Json{{"sheet", i}}});
    e.push_back({A::Rename, "Rename", "", Json()});
    e.push_back({A::Dialog, "Move or Copy\xE2\x80\xA6", "moveSheet", Json{{"sheet", i}}});
    // The copy goes right after its source. Widening to 64 bits before adding keeps the sum from
    // wrapping.
    e.push_back({A::Command, "Duplicate", "sheet.move", Json{{"copy", true}, {"sheet", i}, {"to", std::uint64_t{i} + 1}}});
    // Carries no arguments because the menu fills in the colour and the sheet once one is picked.
    e.push_back({A::TabColor, "Tab Color", "sheet.tabColor", Json()});
    e.push_back({A::Separator, "", "", Json()});
    e.push_back({A::Command, "Hide", "sheet.hide", Json{{"sheet", i}}});
    e.push_back({A::Command, "Unhide\xE2\x80\xA6", "sheet.unhide", Json::object()});
    e.push_back({A::Separator, "", "", Json()});
    if (protected_sheet) e.push_back({A::Dialog, "Unprotect Sheet\xE2\x80\xA6", "unprotectSheet", Json::object()});
    else e.push_back({A::Dialog, "Protect Sheet\xE2\x80\xA6", "protectSheet", Json::object()});
    e.push_back({A::Close, "Select All Sheets", "", Json()});
    return e;
}

void begin_sheet_rename(SpreadsheetUi& ui, std::uint32_t sheet, const std::string& name) {
    // Replaces any rename already open. The false flag says the field has not had the focus yet,
    // which makes the tab row select the name and request the focus.
    ui.tab_rename = SheetTabRename{sheet, name, false};
}

TabRowScroll tab_row_scroll(const std::optional<RangeRef>& used, const GridLayout& layout, double offset, double track_left,
                            double track_width, bool right_to_left) {
    // The bar reaches ten columns past the last used one, but at least to column index 26 and at
    // most to the grid's last: a used end of 3 gives 26, one of 100 gives 110.
    std::uint32_t d = 26;
    if (used)
        d = std::min<std::uint32_t>(std::max<std::uint32_t>(used->end.col >= kGridColumns - 10 ? kGridColumns - 1 : used->end.col + 10, 26),
                                    kGridColumns - 1);
    const double e = column_scroll_offset(layout, d);
    // The scrollable width without the frozen columns, in unscaled units: (1040 - 40) / 2 is 500
    // at scale 2.
    const double g = std::max((layout.cell_area.width - layout.frozen_width) / layout.scale, 0.0);
    TabRowScroll out;
    out.visible = g;
    // Includes the present offset, so the thumb stays on its track when the view is scrolled
    // beyond the used cells. A NaN offset is kept out of the comparison.
    out.range = std::isnan(offset) ? std::max(e - g, 0.0) : std::max({e - g, offset, 0.0});
    // The thumb's share of the track equals the visible share of the whole: a track of 300 with
    // 500 visible and a range of 1500 gives 75. It is at least 24 points, or the full track if
    // that is shorter, and the divisor never falls below 1.
    const double m = std::min(track_width, std::max(std::min(track_width, 24.0), track_width * g / std::max(g + out.range, 1.0)));
    out.thumb = m;
    const double free = track_width - m;
    const double p = out.range > 0 && std::isfinite(offset) ? std::clamp(offset / out.range, 0.0, 1.0) * free : 0;
    // Mirrored for right-to-left sheets, where offset 0 puts the thumb at the right end.
    out.thumb_left = right_to_left ? track_left + track_width - m - p : track_left + p;
    return out;
}

}  // namespace kg::sheet::ui
