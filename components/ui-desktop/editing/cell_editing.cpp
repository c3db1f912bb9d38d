/*
 * Carries a cell edit from its opening text to the command that stores it, and builds the texts
 * the formula bar and name box show when nothing is being edited. The open edit lives in
 * ui.cell_edit and its mode in ui.engine.edit_mode; opening, committing and cancelling set both. A
 * commit takes the edit out of the state, converts its text to the engine's form, checks
 * validation and then runs a command, and a refusal at one of these steps puts the same edit back.
 * The queries at the end only read the state and give an empty result when no workbook is open.
 */
#include "components/ui-desktop/editing/cell_editing.h"

#include "base/unicode_case.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/data/validation_check.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/formula_faults.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "components/ui-desktop/commands/text_box_commit.h"

namespace kg::sheet::ui {

namespace {

bool spanish_ui(const SpreadsheetUi& ui) { return ui.ui_state.language == UiLanguage::Es; }

// The edit goes back into the state, refused, in Edit mode.
void put_back(SpreadsheetUi& ui, CellEditState edit) {
    // The editor field takes the keyboard focus back when it is next drawn, and clears this flag
    // then.
    edit.focus_request = true;
    ui.cell_edit = std::move(edit);
    ui.engine.edit_mode = EditMode::Edit;
}

// No ranges at all counts as one cell, the active one. Two ranges never do, even if each holds a
// single cell.
bool is_single_cell(const Selection& s) {
    return s.ranges.size() <= 1 && (s.ranges.empty() || s.ranges[0].start == s.ranges[0].end);
}

}  // namespace

bool begin_cell_edit(SpreadsheetUi& ui, std::optional<std::string> seed, bool in_formula_bar) {
    // An open text box is written first; if it refuses, the cell edit does not open and the text
    // box keeps its text.
    if (!commit_text_box_edit_or_say(ui)) return false;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return false;
    const Workbook& wb = *doc->workbook;
    const std::uint32_t sheet_index = static_cast<std::uint32_t>(wb.active_sheet);
    const Sheet& sheet = *wb.sheets[sheet_index];
    CellRef target = doc->selection.active_cell;
    // With B2:D4 merged and C3 active, the edit reads and later writes B2.
    if (const auto merge = find_merge_at(sheet, target.row, target.col)) target = merge->start;
    const bool picture = sheet.cell_pictures.contains(target);
    // A picture has no text to start from, so only typed text can open an edit over it.
    if (picture && !seed) return false;
    const bool spanish = spanish_ui(ui);
    std::string base;
    if (!picture) {
        const Cell* cell = sheet.cells.get(target.row, target.col);
        // A formula is shown in the user's language form; commit_cell_edit converts it back before
        // storing it.
        if (cell && cell->formula)
            base = formula_text_for_editing(cell_input_text_at(sheet, target.row, target.col), spanish, wb, sheet_index);
        else
            base = cell_edit_text(wb, sheet_index, target.row, target.col);
    }
    // An empty seed still counts as typed: the editor opens blank, in Enter mode, instead of with
    // the cell's text.
    const bool typed = seed.has_value();
    CellEditState edit = new_cell_edit_state(sheet_index, target.row, target.col, typed ? *seed : base, typed,
                                             in_formula_bar);
    edit.spanish = spanish;
    // Completion is offered only while typing plain text; an edit of existing content starts
    // without a suggestion.
    if (typed && ui.ui_state.autocomplete && !cell_editor_is_formula(edit))
        edit.suggestion = column_autocomplete(sheet, target.row, target.col, edit.text);
    ui.cell_edit = std::move(edit);
    ui.engine.edit_mode = typed ? EditMode::Enter : EditMode::Edit;
    return true;
}

void cancel_cell_edit(SpreadsheetUi& ui) {
    // Typing changes only the edit state, never the workbook, so dropping that state is all a
    // cancel needs.
    ui.cell_edit.reset();
    ui.engine.edit_mode = EditMode::Ready;
}

void put_cursor_at_end(SpreadsheetUi& ui) {
    if (!ui.cell_edit) return;
    // The cursor counts characters, not bytes: "=Año" gives 4 although its UTF-8 text has 5 bytes.
    ui.cell_edit->cursor = count_scalars(ui.cell_edit->text);
    // Without this flag or a focus request the field keeps its own cursor and overwrites the one
    // set here.
    ui.cell_edit->cursor_changed = true;
}

bool commit_cell_edit(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc, bool array, bool fill) {
    if (!ui.cell_edit) return true;
    // The edit leaves the state before any command runs, so the commands below find no open edit.
    // Each refusal must therefore call put_back, or the typed text is lost.
    CellEditState edit = std::move(*ui.cell_edit);
    ui.cell_edit.reset();
    ui.engine.edit_mode = EditMode::Ready;

    std::string text = edit.text;
    // A suggestion counts only while it still extends the typed text, ignoring case. Its own
    // spelling is then stored: "mad" with the suggestion "Madrid" enters "Madrid".
    if (edit.suggestion && unicode_full_lower(*edit.suggestion).starts_with(unicode_full_lower(edit.text)))
        text = *edit.suggestion;
    const std::string typed = text;  // as the user wrote it (the engine's form may differ)

    const OpenWorkbook* doc = ui.engine.active_document();
    const Workbook* wb = doc && doc->workbook ? doc->workbook.get() : nullptr;
    const Sheet* sheet = wb && edit.sheet < wb->sheets.size() ? wb->sheets[edit.sheet].get() : nullptr;
    if (wb) {
        // The conversion comes before the validation check, so the rule judges the text in the
        // form that is stored.
        auto stored = formula_text_from_editing(text, edit.spanish, *wb, edit.sheet, edit.row, edit.column);
        if (!stored) {
            // The message reads edit.spanish, so it is built before put_back moves the edit away.
            ui.message_box = program_message_box(ui, formula_fault_message(text, edit.spanish, stored.error()));
            put_back(ui, std::move(edit));
            return false;
        }
        text = std::move(*stored);
        if (auto rejected = check_validation(*wb, edit.sheet, edit.row, edit.column, text)) {
            // Only the Stop style refuses the entry; the other styles go on to the toast below and
            // the text is still written.
            if (rejected->rule.error_style == ValidationErrorStyle::Stop) {
                const std::string& title = rejected->rule.error_title;
                // The rule's own title is the book's text, shown as it stands.
                ui.message_box = title.empty() ? program_message_box(ui, rejected->message)
                                               : MessageBox{title, rejected->message, HeldText::Source::Outside};
                put_back(ui, std::move(edit));
                return false;
            }
            ui.toast = HeldText{rejected->message, {}};
            ui.toast_shown_at = ui.now_ms();
        }
    }

    const CellRef target{edit.row, edit.column};
    const Cell* existing = sheet ? sheet->cells.get(edit.row, edit.column) : nullptr;
    // A formula counts as content even when its value is empty, so clearing such a cell still runs
    // the command.
    const bool occupied = existing && (!existing->value.is_empty() || existing->formula);
    const bool known_sheet = sheet != nullptr;
    // A formula that pointed at another sheet goes into its own cell: its
    // sheet is shown again first (with its selection, for a fill and the
    // move after). The pointers into the workbook end here.
    if (known_sheet && wb->active_sheet != edit.sheet)
        (void)execute_ui_command(ui, "sheet.activate", Json{{"sheet", edit.sheet}});
    Json cell_args{{"array", array}, {"cell", cell_ref_to_a1(target)}, {"input", text}};
    // The document is fetched again because the activation may have changed it. The sheet is named
    // only if another one is still shown, so that the text goes to the edit's own sheet.
    if (const OpenWorkbook* now = ui.engine.active_document();
        known_sheet && now && now->workbook && now->workbook->active_sheet != edit.sheet)
        cell_args["sheet"] = edit.sheet;
    // Stays empty when there is nothing to write, which is empty text entered into an empty cell
    // of a known sheet; that counts as success.
    std::optional<kg::Result<Json, std::string>> ran;
    // A fill names no cell because it works on the selection, and it takes precedence over an
    // array entry when both are asked for.
    if (fill)
        ran = execute_ui_command(ui, "range.fill", Json{{"input", text}});
    else if (array || !text.empty() || occupied || !known_sheet)
        ran = execute_ui_command(ui, "cell.set", std::move(cell_args));
    if (ran && !*ran) {
        std::string shown = text_after_backtick_colon(ran->error());
        // A formula that does not read is told in the user's words.
        if (typed.starts_with('=') && shown.starts_with(kFormulaProblem)) shown = typed_formula_message(typed, edit.spanish, shown);
        ui.message_box = program_message_box(ui, std::move(shown));
        put_back(ui, std::move(edit));
        return false;
    }
    // A zero move, as from Ctrl+Enter or the formula bar's Enter button, leaves the selection
    // alone.
    if (dr != 0 || dc != 0) move_after_enter(ui, dr, dc);
    return true;
}

void move_after_enter(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc) {
    const OpenWorkbook* doc = ui.engine.active_document();
    // In a larger selection only the direction counts. Tab (dc 1) steps forward by row;
    // Shift+Enter (dr -1) steps backward by column.
    if (!doc || is_single_cell(doc->selection))
        (void)execute_ui_command(ui, "selection.move", Json{{"dc", dc}, {"dr", dr}});
    else
        (void)execute_ui_command(ui, "selection.next",
                                         Json{{"byRow", dc != 0}, {"forward", dr > 0 || dc > 0}});
    ui.scroll_to_active_cell = true;
}

// The first case that fits decides: a picture, then a cell covered by a spilled formula, then the
// cell's own formula, then its plain text.
std::string formula_bar_text(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return {};
    const Workbook& wb = *doc->workbook;
    const std::uint32_t si = static_cast<std::uint32_t>(wb.active_sheet);
    const Sheet& sheet = *wb.sheets[si];
    const bool spanish = spanish_ui(ui);
    CellRef at = doc->selection.active_cell;
    if (const auto merge = find_merge_at(sheet, at.row, at.col)) at = merge->start;
    if (const auto pic = sheet.cell_pictures.find(at); pic != sheet.cell_pictures.end())
        return pic->second && !pic->second->alt.empty() ? "Picture: " + pic->second->alt : "Picture in cell";
    const Cell* cell = sheet.cells.get(at.row, at.col);
    // A cell with no entry may still lie in a spill: if A1 spills over A1:A5 and A3 is active, the
    // bar shows A1's formula.
    if (!cell) {
        for (const auto& [anchor, extent] : sheet.spill_anchors) {
            if (at.row < extent.start.row || at.row > extent.end.row || at.col < extent.start.col || at.col > extent.end.col)
                continue;
            const Cell* a = sheet.cells.get(anchor.row, anchor.col);
            if (!a || !a->formula) continue;
            // The anchor's setting decides, not the active cell's, since it is the anchor's
            // formula that would be shown.
            if (formula_hidden_at(wb, si, anchor.row, anchor.col)) return {};
            return formula_text_for_editing(cell_input_text(*a), spanish, wb, si);
        }
        return {};
    }
    if (cell->formula) {
        if (formula_hidden_at(wb, si, at.row, at.col)) return {};
        std::string text = formula_text_for_editing(cell_input_text(*cell), spanish, wb, si);
        // The braces are added for display only; begin_cell_edit does not add them to the text it
        // opens.
        return cell->formula->array ? "{" + text + "}" : text;
    }
    return cell_edit_text(wb, si, at.row, at.col);
}

std::optional<FormulaReferences> grid_formula_references(const SpreadsheetUi& ui) {
    if (!ui.cell_edit) return std::nullopt;
    const CellEditState& edit = *ui.cell_edit;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || edit.sheet >= doc->workbook->sheets.size()) return std::nullopt;
    FormulaReferences out;
    // This is the edit's sheet, which differs from the one shown while the formula points at
    // another sheet.
    out.editing_sheet = doc->workbook->sheets[edit.sheet]->name;
    for (const ReferenceSpan& s : formula_references(edit.text))
        out.references.push_back(
            FormulaReferenceBox{s.sheet, RangeRef{{s.first_row, s.first_column}, {s.last_row, s.last_column}}, s.colour});
    if (out.references.empty()) return std::nullopt;
    return out;
}

std::string name_box_text(const SpreadsheetUi& ui, bool dragging) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return {};
    const Workbook& wb = *doc->workbook;
    const Selection& sel = doc->selection;
    // The range added last is the one compared and measured; without ranges the active cell stands
    // in.
    const RangeRef primary = sel.ranges.empty() ? RangeRef::cell(sel.active_cell) : sel.ranges.back();
    const std::string sheet_name = wb.active_sheet < wb.sheets.size() ? wb.sheets[wb.active_sheet]->name : "";
    for (const DefinedName& n : wb.names) {
        // Hidden names (the Solver's saved model among them) are not the user's.
        if (n.hidden) continue;
        // The comparison ignores "$" and the leading "=": "=Data!$B$2:$C$4" becomes "Data!B2:C4",
        // giving the owner "Data" and the range B2:C4.
        std::string f;
        for (const char c : n.formula)
            if (c != '$') f += c;
        if (f.starts_with('=')) f.erase(0, 1);
        const std::size_t bang = f.rfind('!');
        if (bang == std::string::npos) continue;
        std::string_view owner = std::string_view(f).substr(0, bang);
        if (owner.size() >= 2 && owner.front() == '\'' && owner.back() == '\'') owner = owner.substr(1, owner.size() - 2);
        if (!ascii_iequals(owner, sheet_name)) continue;
        // The range must equal the selection exactly, and the first matching name in the
        // workbook's order wins.
        if (const auto r = parse_range_ref(std::string_view(f).substr(bang + 1)); r && *r == primary) return n.name;
    }
    // Both ends count: B2:C4 has row indices 1 to 3 and columns 1 to 2, so it reads "3R x 2C".
    if (dragging && !(primary.start == primary.end))
        return std::to_string(primary.end.row - primary.start.row + 1) + "R x " +
               std::to_string(primary.end.col - primary.start.col + 1) + "C";
    // Inside a merged area the cell is its first one, the one an edit writes.
    CellRef shown = sel.active_cell;
    if (wb.active_sheet < wb.sheets.size())
        if (const auto merge = find_merge_at(*wb.sheets[wb.active_sheet], shown.row, shown.col)) shown = merge->start;
    return cell_ref_to_a1(shown);
}

std::vector<std::string> name_box_names(const SpreadsheetUi& ui) {
    std::vector<std::string> names;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return names;
    const Workbook& wb = *doc->workbook;
    // The scope is a sheet index, so a name scoped to sheet 0 is listed only while that sheet is
    // active.
    for (const DefinedName& n : wb.names)
        if (!n.hidden && (!n.scope || *n.scope == wb.active_sheet)) names.push_back(n.name);
    return names;
}

}  // namespace kg::sheet::ui
