/*
 * Turns a key press into an action and carries it out on the spreadsheet window. A press is first
 * looked up in a fixed table of chords; the grid's key handler sends what the table leaves, with
 * Ctrl or Command held, to a second lookup that also weighs Shift and the shape of the selection.
 * Both lookups depend on their arguments alone and return a KeyAction, and one switch then runs it
 * as a command, a dialog, a cell edit, a selection change or a pop-up request. The table has to be
 * asked first, because several chords of the second lookup ignore Shift and rely on the table
 * having taken the shifted form.
 */
#include "components/ui-desktop/keys/key_map.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "components/core/cell_input.h"
#include "components/core/cell_ref.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/grid/grid_geometry.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Key;
using Kind = KeyAction::Kind;

// Either is for chords whose Shift state does not choose the action. Alt+PageDown uses it, and
// carry_out then reads Shift itself to decide whether the move extends the selection.
enum class ShiftRule : std::uint8_t { No, Yes, Either };

// One row of the key map. The modifiers are exact demands: a false ctrl or alt means the key must
// not be held, so Ctrl+F12 does not match the F12 row.
struct Chord {
    Key key;
    bool ctrl;
    bool alt;
    ShiftRule shift;
    Kind kind;
    const char* id;    // command id or dialog kind ("" for the grid's own actions)
    // Parsed whenever the row matches, so it has to be valid JSON even when there are no
    // arguments: "{}", not an empty string.
    const char* args;  // JSON object text
    // Percentage points added to the sheet's zoom; it stays 0 in rows of other kinds.
    int zoom_step = 0;
};

// One-character names keep a table row on one line. The underscore stands for "not held", not for
// "does not matter".
constexpr bool C = true, A = true, _ = false;
constexpr ShiftRule S = ShiftRule::Yes, N = ShiftRule::No, E = ShiftRule::Either;

// The whole key map: commands, dialogs, then the grid's own actions.
constexpr std::array<Chord, 58> kChords = {{
    {Key::ArrowLeft, _, A, S, Kind::RunCommand, "data.ungroup", "{}"},
    {Key::ArrowRight, _, A, S, Kind::RunCommand, "data.group", "{}"},
    {Key::Space, _, _, S, Kind::RunCommand, "selection.row", "{}"},
    {Key::Space, C, _, N, Kind::RunCommand, "selection.column", "{}"},
    {Key::Space, C, _, S, Kind::RunCommand, "edit.selectAll", "{}"},
    {Key::Comma, C, _, S, Kind::RunCommand, "home.decreaseFontSize", "{}"},
    {Key::Period, C, _, S, Kind::RunCommand, "home.increaseFontSize", "{}"},
    {Key::Backtick, C, _, S, Kind::RunCommand, "home.numberFormat", R"({"format":"General"})"},
    {Key::Minus, C, _, S, Kind::RunCommand, "home.borders", R"({"preset":"none"})"},
    {Key::Equals, _, A, N, Kind::RunCommand, "formulas.autoSum", "{}"},
    {Key::Num1, C, _, S, Kind::RunCommand, "home.numberFormat", R"({"code":"#,##0.00"})"},
    {Key::Num2, C, _, N, Kind::RunCommand, "home.bold", "{}"},
    {Key::Num2, C, _, S, Kind::RunCommand, "home.numberFormat", R"({"code":"h:mm AM/PM"})"},
    {Key::Num3, C, _, N, Kind::RunCommand, "home.italic", "{}"},
    {Key::Num3, C, _, S, Kind::RunCommand, "home.numberFormat", R"({"code":"d-mmm-yy"})"},
    {Key::Num4, C, _, N, Kind::RunCommand, "home.underline", "{}"},
    {Key::Num4, C, _, S, Kind::RunCommand, "home.numberFormat", R"j({"code":"$#,##0.00_);($#,##0.00)"})j"},
    {Key::Num5, C, _, N, Kind::RunCommand, "home.strikethrough", "{}"},
    {Key::Num5, C, _, S, Kind::RunCommand, "home.numberFormat", R"({"code":"0%"})"},
    {Key::Num6, C, _, S, Kind::RunCommand, "home.numberFormat", R"({"code":"0.00E+00"})"},
    {Key::Num7, C, _, S, Kind::RunCommand, "home.borders", R"({"preset":"outside"})"},
    {Key::Num8, C, _, S, Kind::RunCommand, "selection.currentRegion", "{}"},
    {Key::L, C, _, N, Kind::RunCommand, "insert.table", "{}"},
    {Key::L, C, _, S, Kind::RunCommand, "data.filter", "{}"},
    {Key::P, C, _, N, Kind::RunCommand, "file.print", "{}"},
    {Key::F1, C, _, N, Kind::RunCommand, "view.collapseRibbon", "{}"},
    {Key::F1, _, A, N, Kind::RunCommand, "insert.chart", "{}"},
    {Key::F1, _, A, S, Kind::RunCommand, "home.insertSheet", "{}"},
    {Key::F3, C, _, S, Kind::RunCommand, "formulas.createFromSelection", "{}"},
    {Key::F4, C, _, N, Kind::RunCommand, "file.close", "{}"},
    {Key::F9, _, _, S, Kind::RunCommand, "formulas.calculateSheet", "{}"},
    {Key::F9, C, A, E, Kind::RunCommand, "formulas.calculateNow", "{}"},
    {Key::F11, _, _, S, Kind::RunCommand, "home.insertSheet", "{}"},
    {Key::F12, _, _, N, Kind::RunCommand, "file.saveAs", "{}"},

    {Key::F, C, _, S, Kind::OpenDialog, "formatCells", R"({"tab":"Font"})"},
    {Key::G, C, _, S, Kind::OpenDialog, "statistics", "{}"},
    {Key::V, C, A, E, Kind::OpenDialog, "pasteSpecial", "{}"},
    {Key::F2, _, _, S, Kind::OpenDialog, "comment", R"({"threaded":false})"},
    {Key::F2, C, _, S, Kind::OpenDialog, "comment", R"({"threaded":true})"},
    {Key::F3, _, _, S, Kind::OpenDialog, "insertFunction", "{}"},
    {Key::F3, C, _, N, Kind::OpenDialog, "nameManager", "{}"},
    {Key::F5, _, _, N, Kind::OpenDialog, "goTo", "{}"},
    {Key::F5, _, _, S, Kind::OpenDialog, "find", "{}"},
    {Key::F7, _, _, N, Kind::OpenDialog, "spelling", "{}"},
    {Key::F10, _, A, S, Kind::OpenDialog, "errorChecking", "{}"},

    {Key::ArrowDown, _, A, N, Kind::CellDropDown, "", "{}"},
    {Key::Home, _, _, S, Kind::SelectToRowStart, "", "{}"},
    {Key::Home, C, _, S, Kind::SelectToFirstCell, "", "{}"},
    {Key::End, C, _, S, Kind::SelectToLastUsedCell, "", "{}"},
    {Key::PageUp, _, A, E, Kind::ScreenLeft, "", "{}"},
    {Key::PageDown, _, A, E, Kind::ScreenRight, "", "{}"},
    {Key::Minus, C, A, E, Kind::ZoomStep, "", "{}", -10},
    {Key::Plus, C, A, E, Kind::ZoomStep, "", "{}", 10},
    {Key::Equals, C, A, E, Kind::ZoomStep, "", "{}", 10},
    {Key::Semicolon, C, _, S, Kind::InsertCurrentTime, "", "{}"},
    {Key::Quote, C, _, N, Kind::FormulaFromAbove, "", "{}"},
    {Key::Quote, C, _, S, Kind::ValueFromAbove, "", "{}"},
    {Key::F10, _, _, S, Kind::CellContextMenu, "", "{}"},
}};

// These keys are looked up by what they mean, not by where they sit. If Home arrives with Num7 as
// its physical key, Ctrl+Shift+Home must still select back to the first cell and not hit the
// Ctrl+Shift+7 border row.
bool is_navigation_key(Key k) {
    switch (k) {
        case Key::ArrowDown: case Key::ArrowLeft: case Key::ArrowRight: case Key::ArrowUp: case Key::Insert:
        case Key::Delete: case Key::Home: case Key::End: case Key::PageUp: case Key::PageDown: return true;
        default: return false;
    }
}

bool shift_matches(ShiftRule rule, bool shift) {
    return rule == ShiftRule::Either || (rule == ShiftRule::Yes) == shift;
}

// Leaves zoom_step at 0; key_chord_action fills it in from the matched row.
KeyAction make(Kind kind, std::string id = {}, Json args = Json::object()) { return KeyAction{kind, std::move(id), std::move(args), 0}; }

// Null without a workbook or when the active index is past the last sheet. A non-null result
// therefore also proves that the document and its workbook exist, which carry_out relies on when
// it dereferences them.
const Sheet* key_map_sheet(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return nullptr;
    return doc->workbook->sheets[doc->workbook->active_sheet].get();
}

double now_unix_ms() {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace

// Days since 1970 plus 25569, the serial of 1970-01-01 in the 1900 date system; the 1904 system
// counts 1462 days fewer. Noon on 1970-01-01 is 43,200,000 ms, giving 25569.5, or 24107.5 with
// date1904. A negative time yields a fixed serial instead, which the 1904 shift also applies to.
double serial_of_unix_ms(double ms, bool date1904) {
    double serial = ms >= 0 ? ms / 86'400'000.0 + 25'569.0 : 46'302.5;
    if (date1904) serial -= 1'462.0;
    return serial;
}

// Finds the first row that fits the key and modifiers, so a second row for the same chord would
// never run. No match gives nullopt, which lets the caller try its other keys.
std::optional<KeyAction> key_chord_action(Key key, std::optional<Key> physical, toolkit::Modifiers m) {
    // The key's position wins when it is known, so a layout where Shift+2 reports some other key
    // still finds the Num2 rows.
    const Key lookup = physical && !is_navigation_key(key) ? *physical : key;
    // Command counts as Ctrl throughout the table, so a row with ctrl set serves both keys.
    const bool ctrl = m.ctrl || m.command;
    for (const Chord& c : kChords) {
        if (c.key != lookup || c.ctrl != ctrl || c.alt != m.alt || !shift_matches(c.shift, m.shift)) continue;
        KeyAction a = make(c.kind, c.id, Json::parse(c.args));
        a.zoom_step = c.zoom_step;
        return a;
    }
    return std::nullopt;
}

// Tells whether the selection is made of whole rows or whole columns, so that insert and delete
// can act without asking. A mix of the two counts as Cells.
SelectionLineKind selection_line_kind(const Selection& selection) {
    // all_of is true for an empty list, so without this an empty selection would count as Rows.
    if (selection.ranges.empty()) return SelectionLineKind::Cells;
    const auto whole_rows = [](const RangeRef& r) { return r.start.col == 0 && r.end.col == kGridColumns - 1; };
    const auto whole_cols = [](const RangeRef& r) { return r.start.row == 0 && r.end.row == kGridRows - 1; };
    // A range over the whole sheet passes both tests and would be reported as Rows below. Checking
    // it first makes Ctrl+Minus open the delete dialog then, instead of deleting every row.
    for (const RangeRef& r : selection.ranges)
        if (whole_rows(r) && whole_cols(r)) return SelectionLineKind::Cells;
    if (std::all_of(selection.ranges.begin(), selection.ranges.end(), whole_rows)) return SelectionLineKind::Rows;
    if (std::all_of(selection.ranges.begin(), selection.ranges.end(), whole_cols)) return SelectionLineKind::Columns;
    return SelectionLineKind::Cells;
}

// The Ctrl chords left over from the key map. Ctrl is assumed, not checked. The key is the
// reported one, not its position, so the letters follow the keyboard layout.
std::optional<KeyAction> grid_chord_action(Key key, bool shift, SelectionLineKind kind, bool one_range) {
    const auto run = [](const char* id) { return make(Kind::RunCommand, id); };
    const auto dialog = [](const char* id, Json args = Json::object()) { return make(Kind::OpenDialog, id, std::move(args)); };
    // Cases that ignore Shift can do so because the table took the shifted chord: Ctrl+Semicolon
    // gives today's date here, while Ctrl+Shift+Semicolon has already matched the row for the
    // current time.
    switch (key) {
        case Key::Backtick: return run("formulas.showFormulas");
        // Deleting rows or columns works on several ranges at once, so one_range is not asked for,
        // unlike insertion below.
        case Key::Minus:
            if (kind == SelectionLineKind::Rows) return run("home.deleteRows");
            if (kind == SelectionLineKind::Columns) return run("home.deleteColumns");
            return dialog("deleteCells");
        case Key::Plus:
        case Key::Equals:
            // Without Shift the chord is known but has no effect. For run_grid_shortcut_action
            // this comes to the same as nullopt.
            if (!shift) return make(Kind::Nothing);
            // With two or more ranges of whole rows or columns the choice goes to the dialog
            // instead.
            if (one_range && kind == SelectionLineKind::Rows) return run("home.insertRows");
            if (one_range && kind == SelectionLineKind::Columns) return run("home.insertColumns");
            return dialog("insertCells");
        case Key::Semicolon: return make(Kind::TodayDate);
        case Key::Num0: return run(shift ? "home.unhideColumns" : "home.hideColumns");
        case Key::Num1: return dialog("formatCells");
        case Key::Num9: return run(shift ? "home.unhideRows" : "home.hideRows");
        case Key::A: return run("edit.selectAll");
        case Key::B: return run("home.bold");
        case Key::D: return run("edit.fillDown");
        case Key::E: return run("edit.flashFill");
        case Key::F: return shift ? run("data.filter") : dialog("find");
        case Key::G: return dialog("goTo");
        case Key::H: return dialog("find", Json{{"replace", true}});
        case Key::I: return run("home.italic");
        case Key::K: return dialog("insertLink");
        case Key::N: return run("file.new");
        case Key::O: return run("file.open");
        // The table has a row for Ctrl+P without Shift (file.print), so normally it is
        // Ctrl+Shift+P that gets here.
        case Key::P: return make(Kind::PrintNow);
        case Key::R: return run("edit.fillRight");
        case Key::S: return run(shift ? "file.saveAs" : "file.save");
        case Key::T: return run(shift ? "formulas.autoSum" : "insert.table");
        case Key::U: return run("home.underline");
        case Key::W: return run("file.close");
        case Key::Y: return run("edit.redo");
        case Key::Z: return run(shift ? "edit.redo" : "edit.undo");
        default: return std::nullopt;
    }
}

// Opens the editor on the given text, as if it had been typed. The cursor is moved only if an edit
// did start. Once ui.cell_edit is set, handle_grid_keys stops reading the frame's remaining
// events.
void edit_active_cell_with(SpreadsheetUi& ui, const std::string& text) {
    if (begin_cell_edit(ui, text, false)) put_cursor_at_end(ui);
}

namespace {

// The clock as the editor's seed: the time of day ("h:mm AM/PM") or
// today's date ("m/d/yyyy"), in UTC and the workbook's date system; empty
// without a workbook.
std::string clock_text(const OpenWorkbook* doc, bool time_of_day) {
    if (!doc || !doc->workbook) return {};
    const double serial = serial_of_unix_ms(now_unix_ms(), doc->workbook->date_system == DateSystem::D1904);
    // The fraction of the serial is the time and the whole part is the day: 25569.5 gives 0.5,
    // shown as 12:00 PM, or 25569, shown as 1/1/1970.
    return time_of_day ? formatted_value_text(*doc->workbook, Value::number(serial - std::trunc(serial)), kTypedTimeFormat)
                       : formatted_value_text(*doc->workbook, Value::number(std::floor(serial)), kTypedDateFormat);
}

// Shift+F10: the cell menu at the active cell's centre. Alt+Down: the
// active cell's validation list (when the rule that applies to it is a
// list with an in-cell drop-down), else its filter menu; nothing for a
// cell with neither. The grid opens the pop-up on its next frame.
void open_cell_popup_by_key(SpreadsheetUi& ui, bool drop_down) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = key_map_sheet(ui);
    // The pop-up is placed from the last drawn layout, so before a first layout there is nowhere
    // to put it and the key does nothing.
    if (!doc || !sheet || !ui.grid.last_layout) return;
    const GridLayout& layout = *ui.grid.last_layout;
    const CellRef a = doc->selection.active_cell;
    const toolkit::Rect cell = cell_screen_rect(layout, *sheet, a.row, a.col);
    using PK = GridPopupRequest::Kind;
    std::optional<GridPopupRequest> request;
    if (!drop_down) {
        request = GridPopupRequest{PK::CellMenu, a, {cell.x + cell.width / 2, cell.y + cell.height / 2}, {}};
    } else {
        // The validation list is tested first, so it wins in a cell that also carries a filter
        // button.
        if (dropdown_list_rule_at(*sheet, a.row, a.col)) {
            const toolkit::Rect button = validation_dropdown_rect(*sheet, layout, a.row, a.col).value_or(cell);
            request = GridPopupRequest{PK::ValidationList, a, {cell.x, cell.bottom()}, button};
        } else if (filter_button_at(*sheet, a.row, a.col)) {
            const toolkit::Rect button = filter_button_rect(layout, *sheet, a.row, a.col);
            toolkit::Point at{button.x + button.width / 2, button.y + button.height / 2};
            // In a mirrored grid the x of the point is reflected: with a sum of 800, 30 becomes
            // 770. The button's rectangle is handed on as it was computed.
            if (ui.grid.mirror_sum) at.x = *ui.grid.mirror_sum - at.x;
            request = GridPopupRequest{PK::Filter, a, at, button};
        }
    }
    // Leaves an earlier request untouched when the cell has nothing to open.
    if (!request) return;
    // While a request is set, handle_grid_keys returns early and leaves the keys to the pop-up.
    ui.grid.popup_request = *request;
    ui.grid.popup_request_shown = false;
}

// Runs an action from either lookup. The document, sheet and active cell are fetched before the
// action; do not read them after a command has run, since the command may have changed or closed
// what they point to. The modifiers matter just for the screen moves, where Shift extends the
// selection.
void carry_out(SpreadsheetUi& ui, const KeyAction& action, toolkit::Modifiers modifiers) {
    OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = key_map_sheet(ui);
    const CellRef active = doc ? doc->selection.active_cell : CellRef{};
    switch (action.kind) {
        case Kind::RunCommand:
            run_ui_command(ui, action.id, action.args);
            ui.scroll_to_active_cell = true;
            break;
        case Kind::OpenDialog: open_dialog(ui, action.id, action.args); break;
        case Kind::InsertCurrentTime: edit_active_cell_with(ui, clock_text(doc, true)); break;
        case Kind::TodayDate: edit_active_cell_with(ui, clock_text(doc, false)); break;
        case Kind::FormulaFromAbove:
            // The first row has nothing above it. The chord still counts as handled.
            if (active.row == 0) break;
            // The edit text of the cell above goes to the editor as it is; no cell references are
            // shifted here.
            edit_active_cell_with(ui, sheet && doc ? cell_edit_text(*doc->workbook, static_cast<std::uint32_t>(doc->workbook->active_sheet),
                                                                   active.row - 1, active.col)
                                                   : std::string());
            break;
        case Kind::ValueFromAbove: {
            if (active.row == 0) break;
            std::string text;
            // Spilled results count as values too. The General format drops the look of the cell
            // above, so 0.5 shown there as 50% arrives as 0.5. An empty cell above opens the
            // editor with no text.
            if (sheet && doc)
                if (const Value* v = cell_or_spill_at(*sheet, active.row - 1, active.col); v && !v->is_empty())
                    text = formatted_value_text(*doc->workbook, *v, "General");
            edit_active_cell_with(ui, text);
            break;
        }
        case Kind::SelectToFirstCell: extend_selection_to(ui, CellRef{0, 0}); break;
        case Kind::SelectToLastUsedCell: {
            // On a sheet without a used range this stays at the first cell, and the selection
            // extends there.
            CellRef last{0, 0};
            if (sheet)
                if (const auto used = sheet_used_range(*sheet)) last = used->end;
            extend_selection_to(ui, last);
            break;
        }
        case Kind::SelectToRowStart: extend_selection_to(ui, CellRef{active.row, 0}); break;
        case Kind::ScreenRight:
        case Kind::ScreenLeft: {
            // Without a sheet or a layout the move is one column.
            std::int64_t n = 1;
            if (sheet && ui.grid.last_layout) {
                const GridLayout& l = *ui.grid.last_layout;
                // Frozen columns do not scroll, so their width is left out, and dividing by the
                // scale undoes the zoom. An area of 1000 with 100 frozen at scale 1.5 leaves 600.
                const double w = std::max(1.0, (l.cell_area.width - l.frozen_width) / l.scale);
                // Counts columns at the default width, whatever their real widths: 600 / 64 =
                // 9.375 moves 9 columns. The inner max keeps the divisor from being zero, the
                // outer one makes the key move at least one column.
                n = std::max<std::int64_t>(1, saturating_cast<std::int64_t>(std::floor(w / std::max(1.0, static_cast<double>(sheet->default_col_width)))));
            }
            (void)execute_ui_command(ui, "selection.move",
                                             Json{{"dc", action.kind == Kind::ScreenRight ? n : -n}, {"dr", 0}, {"extend", modifiers.shift}});
            ui.scroll_to_active_cell = true;
            // When Shift extends the selection, the corner that moves has to come into view, not
            // the active cell, which stays behind.
            ui.scroll_to_moving_corner = modifiers.shift;
            break;
        }
        case Kind::ZoomStep:
            if (sheet) {
                // Steps stop at the limits: 395 + 10 gives 400, and 15 - 10 gives 10.
                const int zoom = std::clamp(static_cast<int>(sheet->zoom) + action.zoom_step, 10, 400);
                run_ui_command(ui, "view.zoom", Json{{"percent", zoom}});
            }
            break;
        case Kind::CellContextMenu:
        case Kind::CellDropDown: open_cell_popup_by_key(ui, action.kind == Kind::CellDropDown); break;
        case Kind::PrintNow: print_now(ui, Json::object()); break;
        case Kind::Nothing: break;
    }
}

}  // namespace

// True means that the chord was found, not that its action succeeded. handle_grid_keys keeps the
// result in shortcut_text_pending to drop the character that follows, such as the "=" of Alt+=.
bool run_keyboard_shortcut(SpreadsheetUi& ui, toolkit::Context& ctx, Key key, std::optional<Key> physical,
                           toolkit::Modifiers modifiers) {
    // AltGr is commonly reported as Ctrl+Alt, so text in the same frame means a character is being
    // typed. Ctrl+Alt+V then does not open pasteSpecial.
    if ((modifiers.ctrl || modifiers.command) && modifiers.alt && !ctx.input().text().empty()) return false;
    const auto action = key_chord_action(key, physical, modifiers);
    if (!action) return false;
    carry_out(ui, *action, modifiers);
    return true;
}

// The caller must have checked that Ctrl or Command is held. Nothing is returned, so handle_key
// reports false for these chords; their text is kept out of the cell by text_guard in
// handle_grid_keys instead.
void run_grid_shortcut_action(SpreadsheetUi& ui, Key key, toolkit::Modifiers modifiers) {
    const OpenWorkbook* doc = ui.engine.active_document();
    // A copy, so the lookup also has an empty selection to work on when no document is open;
    // one_range is then false.
    const Selection selection = doc ? doc->selection : Selection{};
    const auto action = grid_chord_action(key, modifiers.shift, doc ? selection_line_kind(selection) : SelectionLineKind::Cells,
                                          selection.ranges.size() == 1);
    if (action) carry_out(ui, *action, modifiers);
}

}  // namespace kg::sheet::ui
