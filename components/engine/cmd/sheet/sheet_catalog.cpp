// The sheet module's commands, in menu order.
#include "components/engine/cmd/sheet/sheet_catalog.h"

#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Binds each sheet command's id to its title, shortcut, menu path, argument hint, enabling
// condition and handler, so a caller reaches a handler by id. The rows are filled by position: two
// neighbouring flags swapped by mistake still compile. The second flag is false on just the three
// rows whose handlers switch the active sheet outside an edit transaction. A null shortcut or an
// empty menu path means the row has none. Renaming an id takes more than this table, since
// handlers such as the one for sheet.move repeat their id in error texts. Only
// home.insertCopiedCells waits for a filled clipboard and sets the trailing InnerSteps value.
constexpr CatalogRow kSheetCatalogRows[] = {
    {"home.insertRows", "Insert Sheet Rows", "Ctrl+Shift+=", "Home|Cells|Insert", "{rows?: \"3:5\", count?}", Enabled::OpenWorkbook, true, true, cmd_home_insert_rows},
    {"home.insertColumns", "Insert Sheet Columns", nullptr, "Home|Cells|Insert", "{cols?: \"B:C\"}", Enabled::OpenWorkbook, true, true, cmd_home_insert_columns},
    {"home.deleteRows", "Delete Sheet Rows", "Cmd+-", "Home|Cells|Delete", "{rows?}", Enabled::OpenWorkbook, true, true, cmd_home_delete_rows},
    {"home.deleteColumns", "Delete Sheet Columns", nullptr, "Home|Cells|Delete", "{cols?}", Enabled::OpenWorkbook, true, true, cmd_home_delete_columns},
    {"sheet.moveColumns", "Move Columns", nullptr, "", "{cols?: \"B:C\", before: zero-based column index}", Enabled::OpenWorkbook, true, true, cmd_sheet_move_columns},
    {"home.insertCells", "Insert Cells…", nullptr, "Home|Cells|Insert", "{range?, shift: right|down|row|column}", Enabled::OpenWorkbook, true, true, cmd_home_insert_cells},
    {"home.insertCopiedCells", "Insert Copied Cells", nullptr, "Home|Cells|Insert", "{at?: \"B3\", shift?: down|right}: inserts the copied cells at `at` (the active cell) and pastes them there. Whole copied rows or columns insert whole rows or columns; other blocks shift the cells at `at` down (default) or right. A cut of whole rows or columns moves them (Insert Cut Cells)", Enabled::ClipboardNotEmpty, true, true, cmd_home_insert_copied_cells, InnerSteps::Folded},
    {"home.deleteCells", "Delete Cells…", nullptr, "Home|Cells|Delete", "{range?, shift: left|up|row|column}", Enabled::OpenWorkbook, true, true, cmd_home_delete_cells},
    {"home.insertSheet", "Insert Sheet", "Shift+F11", "Home|Cells|Insert", "{name?, before?: index}", Enabled::OpenWorkbook, true, true, cmd_home_insert_sheet},
    {"home.deleteSheet", "Delete Sheet", nullptr, "Home|Cells|Delete", "{sheet?}", Enabled::OpenWorkbook, true, true, cmd_home_delete_sheet},
    {"sheet.rename", "Rename Sheet", nullptr, "Home|Cells|Format", "{sheet?, name}", Enabled::OpenWorkbook, true, true, cmd_sheet_rename},
    {"sheet.move", "Move or Copy Sheet…", nullptr, "Home|Cells|Format", "{sheet?, to: index, copy?: bool}", Enabled::OpenWorkbook, true, true, cmd_sheet_move},
    {"sheet.tabColor", "Tab Color", nullptr, "Home|Cells|Format", "{sheet?, color: \"#FF0000\"|\"none\"}", Enabled::OpenWorkbook, true, true, cmd_sheet_tab_color},
    {"sheet.hide", "Hide Sheet", nullptr, "Home|Cells|Format|Hide & Unhide", "{sheet?}", Enabled::OpenWorkbook, true, true, cmd_sheet_hide},
    {"sheet.unhide", "Unhide Sheet…", nullptr, "Home|Cells|Format|Hide & Unhide", "{sheet}", Enabled::OpenWorkbook, true, true, cmd_sheet_unhide},
    {"sheet.activate", "Activate Sheet", nullptr, "", "{sheet: index | name}", Enabled::OpenWorkbook, true, false, cmd_sheet_activate},
    {"sheet.next", "Next Sheet", "Ctrl+PageDown", "", "{}", Enabled::OpenWorkbook, true, false, cmd_sheet_next},
    {"sheet.previous", "Previous Sheet", "Ctrl+PageUp", "", "{}", Enabled::OpenWorkbook, true, false, cmd_sheet_previous},
};

}  // namespace

// The table has internal linkage, so other source files get at its rows through this function. The
// whole array is passed, so a row added above needs no count changed here. The caller owns the
// returned vector, and the rows' texts are string literals, which live as long as the program, so
// a pointer to one cannot dangle.
std::vector<CommandSpec> sheet_command_catalog() { return specs_from_rows(kSheetCatalogRows); }

}  // namespace kg::sheet
