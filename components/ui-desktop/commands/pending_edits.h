// The edits in progress beside the cell editor that the command road writes
// before a command leaves them: a text box's text (`text_box_commit.h`), a
// header or footer typed on the page layout view's pages, a sheet tab's new
// name. What was typed is stored, never dropped, whenever the user leaves
// it another way than Escape: a command that saves, prints, exports or
// closes, or that leaves its sheet or workbook, the File view, the
// window's close.
#pragma once

#include <string_view>

#include "components/ui-desktop/page_view/layout/page_view_state.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "components/ui-desktop/state/ui_state.h"

namespace kg::sheet::ui {

// The print-settings key of a kind and variant ("header", "evenFooter",
// "firstHeader" …).
std::string_view header_footer_key(HeaderFooterKind kind, HeaderFooterVariant variant);

// Ends the header or footer edit: the ribbon shows the tab it showed
// before, and changed texts are stored through `pageLayout.headerFooter`.
void commit_header_footer_edit(SpreadsheetUi& ui);
// Ends it with nothing stored (Escape, or its sheet taken away).
void cancel_header_footer_edit(SpreadsheetUi& ui);
// Ends a sheet tab's rename: a name that differs from the sheet's runs
// `sheet.rename` (its refusal shown as every command's is).
void commit_sheet_tab_rename(SpreadsheetUi& ui);
// The text box's edit (a refusal shown as the "Text Box" message, the
// edit kept: false), then the header or footer and the tab's name.
bool commit_pending_edits(SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
