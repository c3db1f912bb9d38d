// The edit module's commands, in menu order.
#include "components/engine/cmd/edit/edit_catalog.h"

#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Binds each editing command's id to its title, shortcut, menu path, argument help, enabling
// condition and routine, and turns these rows into the specs handed to callers. Fields are matched
// by position, so two swapped flags or neighbouring strings would still compile. A null shortcut
// or an empty menu path means the command has none. The second flag is false even for edit.cut,
// whose routine only fills the clipboard and writes no cell. Paste needs just an open workbook
// because its text may come in as an argument, while Paste Special waits for a filled engine
// clipboard.
constexpr CatalogRow kEditCatalogRows[] = {
    {"cell.set", "Enter Cell", nullptr, "", "{cell?: \"B2\", input: \"text, number or =formula\", sheet?, array?: bool}", Enabled::OpenWorkbook, true, true, cmd_cell_set},
    {"range.setValues", "Set Values", nullptr, "", "{range?: \"A1\", values: [[...]] (rows of numbers/strings/bools/null; strings starting with = are formulas)}", Enabled::OpenWorkbook, true, true, cmd_range_set_values},
    {"range.fill", "Fill Range With Input", "Ctrl+Enter", "", "{range?, input}: enters the same input in every selected cell (relative formulas adjust)", Enabled::OpenWorkbook, true, true, cmd_range_fill},
    {"selection.set", "Select", nullptr, "", "{range: \"A1:B2,D4\" | cell, active?: \"A1\", sheet?}", Enabled::OpenWorkbook, true, false, cmd_selection_set},
    {"selection.move", "Move Selection", nullptr, "", "{dr, dc, extend?: bool, jump?: bool (Ctrl+arrow), page?: bool}", Enabled::OpenWorkbook, true, false, cmd_selection_move},
    {"selection.next", "Next Cell in Selection", nullptr, "", "{forward?: true, byRow?: false} (Enter/Tab inside a selection)", Enabled::OpenWorkbook, true, false, cmd_selection_next},
    {"edit.selectAll", "Select All", "Cmd+A", "Edit", "{} (current region first, then the whole sheet)", Enabled::OpenWorkbook, true, false, cmd_edit_select_all},
    {"selection.currentRegion", "Select Current Region", "Ctrl+Shift+8", "", "{}", Enabled::OpenWorkbook, true, false, cmd_selection_current_region},
    {"selection.row", "Select Entire Row", "Shift+Space", "", "{}", Enabled::OpenWorkbook, true, false, cmd_selection_row},
    {"selection.column", "Select Entire Column", "Ctrl+Space", "", "{}", Enabled::OpenWorkbook, true, false, cmd_selection_column},
    {"edit.goTo", "Go To…", "Ctrl+G", "Home|Editing|Find & Select", "{reference: \"B5\" | \"Sheet2!A1:C3\" | name}", Enabled::OpenWorkbook, true, false, cmd_edit_go_to},
    {"edit.goToSpecial", "Go To Special…", nullptr, "Home|Editing|Find & Select", "{kind: blanks|constants|formulas|comments|lastCell|currentRegion|visible|conditionalFormats|dataValidation|errors|numbers|text}", Enabled::OpenWorkbook, true, false, cmd_edit_go_to_special},
    {"edit.undo", "Undo", "Cmd+Z", "Edit", "{steps?: 1}", Enabled::CanUndo, true, false, cmd_edit_undo},
    {"edit.redo", "Redo", "Cmd+Y", "Edit", "{steps?: 1}", Enabled::CanRedo, true, false, cmd_edit_redo},
    {"edit.copy", "Copy", "Cmd+C", "Home|Clipboard", "{range?, html?: bool} → {range, text, html?} (html: a styled HTML table, only when requested and small enough)", Enabled::OpenWorkbook, true, false, cmd_edit_copy},
    {"edit.cut", "Cut", "Cmd+X", "Home|Clipboard", "{range?, html?: bool} → {range, text, html?} (html: a styled HTML table, only when requested and small enough)", Enabled::OpenWorkbook, true, false, cmd_edit_cut},
    {"edit.paste", "Paste", "Cmd+V", "Home|Clipboard", "{at?: \"C3\", text?: \"tab-separated text from the system clipboard\", html?: \"the clipboard's HTML flavour; cells the source recorded as numbers (x:num, sdval) stay numbers\"}", Enabled::OpenWorkbook, true, true, cmd_edit_paste},
    {"edit.pasteSpecial", "Paste Special…", "Ctrl+Cmd+V", "Home|Clipboard", "{what: all|formulas|values|formats|comments|validation|allExceptBorders|columnWidths|formulasAndNumberFormats|valuesAndNumberFormats, operation?: none|add|subtract|multiply|divide, skipBlanks?, transpose?, link?}", Enabled::ClipboardNotEmpty, true, true, cmd_edit_paste_special},
    {"edit.clearClipboard", "Cancel Copy", "Escape", "", "{}", Enabled::OpenWorkbook, true, false, cmd_edit_clear_clipboard},
    {"edit.clearAll", "Clear All", nullptr, "Home|Editing|Clear", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_clear_all},
    {"edit.clearFormats", "Clear Formats", nullptr, "Home|Editing|Clear", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_clear_formats},
    {"edit.clearContents", "Clear Contents", "Delete", "Home|Editing|Clear", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_clear_contents},
    {"edit.clearComments", "Clear Comments and Notes", nullptr, "Home|Editing|Clear", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_clear_comments},
    {"edit.clearHyperlinks", "Clear Hyperlinks", nullptr, "Home|Editing|Clear", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_clear_hyperlinks},
    {"edit.fillDown", "Fill Down", "Cmd+D", "Home|Editing|Fill", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_fill_down},
    {"edit.fillRight", "Fill Right", "Cmd+R", "Home|Editing|Fill", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_fill_right},
    {"edit.fillUp", "Fill Up", nullptr, "Home|Editing|Fill", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_fill_up},
    {"edit.fillLeft", "Fill Left", nullptr, "Home|Editing|Fill", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_fill_left},
    {"edit.autoFill", "AutoFill", nullptr, "", "{source: \"A1:A2\", target: \"A1:A10\", mode?: series|alternate|copy|formats|values}: the fill-handle drag (alternate = Ctrl+drag: a lone number counts up, any other series copies)", Enabled::OpenWorkbook, true, true, cmd_edit_auto_fill},
    {"edit.fillSeries", "Series…", nullptr, "Home|Editing|Fill", "{range?, direction?: columns|rows, type?: linear|growth|date|autofill, step?: 1, stop?, dateUnit?: day|weekday|month|year}", Enabled::OpenWorkbook, true, true, cmd_edit_fill_series},
    {"edit.flashFill", "Flash Fill", "Ctrl+E", "Home|Editing|Fill", "{range?}", Enabled::OpenWorkbook, true, true, cmd_edit_flash_fill},
    {"edit.find", "Find…", "Cmd+F", "Home|Editing|Find & Select", "{what, matchCase?, wholeCell?, lookIn?: formulas|values, byColumns?, all?: bool, within?: sheet|workbook}", Enabled::OpenWorkbook, true, false, cmd_edit_find},
    {"edit.replace", "Replace…", "Ctrl+H", "Home|Editing|Find & Select", "{what, with, matchCase?, wholeCell?, all?: true, within?: sheet|workbook}", Enabled::OpenWorkbook, true, true, cmd_edit_replace},
    {"edit.formatPainter", "Format Painter", nullptr, "Home|Clipboard", "{sticky?: bool} — first call picks up the selection's formats; with {apply: \"C3:D4\"} pastes them", Enabled::OpenWorkbook, true, true, cmd_edit_format_painter},
    {"edit.beginEdit", "Edit Cell", "F2", "", "{}", Enabled::OpenWorkbook, true, false, cmd_edit_begin_edit},
};

}  // namespace

// Builds a new list from the table on each call, so a caller owns what it gets. The table's size
// is deduced from its rows: adding a command takes a routine declared in edit_commands.h and a row
// above, with nothing to count. A row naming an undeclared routine does not compile, but a routine
// without a row compiles and is merely absent from this catalog. The argument help is plain text
// that nothing here checks against the routines, so a changed default, such as the step of 1 in
// edit.fillSeries, has to be changed in both places.
std::vector<CommandSpec> edit_command_catalog() { return specs_from_rows(kEditCatalogRows); }

}  // namespace kg::sheet
