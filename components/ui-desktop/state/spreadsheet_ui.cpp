/*
 * Sets up the window's state and works out where the active sheet is scrolled. Offsets are (x, y)
 * pairs kept by document id and sheet index; a sheet without an entry starts from its recorded
 * first cell, by way of default_sheet_scroll and pane_scroll_at. sheet_scroll_of only reads, while
 * sheet_scroll_entry adds the missing entry.
 */
#include "components/ui-desktop/state/spreadsheet_ui.h"

#include <algorithm>
#include <chrono>

#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet::ui {

namespace {

double system_now_ms() {
    // Counted in microseconds and then divided, so the result keeps fractions of a millisecond.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count()) /
           1000.0;
}

const Sheet* active_sheet_of(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return nullptr;
    const Workbook& wb = *doc->workbook;
    if (wb.active_sheet >= wb.sheets.size()) return nullptr;
    return wb.sheets[wb.active_sheet].get();
}

}  // namespace

SpreadsheetUi::SpreadsheetUi(Engine engine_in, UiHostCallbacks host_in)
    : engine(std::move(engine_in)), host(std::move(host_in)), ui_state(default_ui_state()),
      font_source(std::make_shared<FontSource>()), now_ms(system_now_ms) {
    created_at = now_ms();
}

SpreadsheetUi new_spreadsheet_ui(Engine engine, UiHostCallbacks host) {
    return SpreadsheetUi(std::move(engine), std::move(host));
}

std::pair<float, float> pane_scroll_at(const Sheet& sheet, CellRef first) {
    if (sheet.view == SheetView::PageLayout) return {0, 0};
    const std::uint32_t frozen_rows = sheet.freeze ? sheet.freeze->first : 0;
    const std::uint32_t frozen_cols = sheet.freeze ? sheet.freeze->second : 0;
    // With 2 frozen rows, rows 20 high and `first` at row 10, y is 200 - 40 = 160. A first row
    // inside the frozen part is raised to 2 and gives 0.
    const double y = row_top_offset(sheet, std::max(first.row, frozen_rows)) - row_top_offset(sheet, frozen_rows);
    const double x = column_left_offset(sheet, std::max(first.col, frozen_cols)) - column_left_offset(sheet, frozen_cols);
    return {static_cast<float>(std::max(x, 0.0)), static_cast<float>(std::max(y, 0.0))};
}

std::pair<float, float> recorded_pane_scroll(const Sheet& sheet) { return pane_scroll_at(sheet, sheet.view_top_left); }

std::pair<float, float> default_sheet_scroll(const SpreadsheetUi& ui) {
    const Sheet* sheet = active_sheet_of(ui);
    return sheet ? recorded_pane_scroll(*sheet) : std::pair<float, float>{0, 0};
}

std::pair<float, float> sheet_scroll_of(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return {0, 0};
    const auto it = ui.sheet_scroll.find({doc->doc_id, doc->workbook->active_sheet});
    return it != ui.sheet_scroll.end() ? it->second : default_sheet_scroll(ui);
}

std::pair<float, float>& sheet_scroll_entry(SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    // Gives callers something to write to when no workbook is open; it is zeroed on each such
    // call, so nothing written there lasts.
    static thread_local std::pair<float, float> nowhere;
    if (!doc || !doc->workbook) return nowhere = {0, 0};
    const auto key = std::make_pair(doc->doc_id, static_cast<std::uint64_t>(doc->workbook->active_sheet));
    if (auto it = ui.sheet_scroll.find(key); it != ui.sheet_scroll.end()) return it->second;
    // References into a std::map survive later insertions, so the caller may hold this one while
    // other sheets gain entries.
    return ui.sheet_scroll.emplace(key, default_sheet_scroll(ui)).first->second;
}

}  // namespace kg::sheet::ui
