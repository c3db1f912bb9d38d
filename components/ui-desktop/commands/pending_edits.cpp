/*
 * Ends the small edits that live in the window's state and writes them through ordinary commands.
 * Each commit takes the edit out of the state first and runs its command only if something
 * changed, so a refused header, footer or sheet name is reported but not reopened. The text box
 * differs: its refusal keeps the edit and stops commit_pending_edits.
 */
#include "components/ui-desktop/commands/pending_edits.h"

#include <string>
#include <utility>

#include "components/engine/cmd/support/geometry/header_footer.h"
#include "components/ui-desktop/commands/text_box_commit.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

std::string_view header_footer_key(HeaderFooterKind kind, HeaderFooterVariant variant) {
    const bool header = kind == HeaderFooterKind::Header;
    switch (variant) {
        case HeaderFooterVariant::Even: return header ? "evenHeader" : "evenFooter";
        case HeaderFooterVariant::First: return header ? "firstHeader" : "firstFooter";
        case HeaderFooterVariant::Default: break;
    }
    return header ? "header" : "footer";
}

void commit_header_footer_edit(SpreadsheetUi& ui) {
    if (!ui.page_view.edit) return;
    const HeaderFooterEdit edit = std::move(*ui.page_view.edit);
    ui.page_view.edit.reset();
    // Only a ribbon still on the header and footer tab goes back; another tab chosen during the
    // edit stays.
    if (ui.ui_state.ribbonTab == kHeaderFooterTab) ui.ui_state.ribbonTab = edit.saved_tab;
    if (edit.texts == edit.originals) return;
    const std::string text = join_header_footer_sections(header_footer_fields_to_codes(edit.texts[0]),
                                                         header_footer_fields_to_codes(edit.texts[1]),
                                                         header_footer_fields_to_codes(edit.texts[2]));
    run_ui_command(ui, "pageLayout.headerFooter",
                   Json{{"sheet", edit.sheet}, {std::string(header_footer_key(edit.kind, edit.variant)), text}});
}

void cancel_header_footer_edit(SpreadsheetUi& ui) {
    if (!ui.page_view.edit) return;
    // saved_tab lives inside the edit, so it is read before the reset.
    if (ui.ui_state.ribbonTab == kHeaderFooterTab) ui.ui_state.ribbonTab = ui.page_view.edit->saved_tab;
    ui.page_view.edit.reset();
}

void commit_sheet_tab_rename(SpreadsheetUi& ui) {
    if (!ui.tab_rename) return;
    const SheetTabRename rename = std::move(*ui.tab_rename);
    ui.tab_rename.reset();
    const OpenWorkbook* doc = ui.engine.active_document();
    // The sheet index may no longer exist in the active workbook; the rename then ends with
    // nothing stored.
    if (!doc || !doc->workbook || rename.sheet >= doc->workbook->sheet_count() ||
        rename.text == doc->workbook->sheet(rename.sheet).name)
        return;
    run_ui_command(ui, "sheet.rename", Json{{"name", rename.text}, {"sheet", rename.sheet}});
}

bool commit_pending_edits(SpreadsheetUi& ui) {
    // The text box goes first because it alone can refuse: on false the other two edits are still
    // untouched.
    if (!commit_text_box_edit_or_say(ui)) return false;
    commit_header_footer_edit(ui);
    commit_sheet_tab_rename(ui);
    return true;
}

}  // namespace kg::sheet::ui
