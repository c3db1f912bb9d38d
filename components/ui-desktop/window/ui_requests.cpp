#include "components/ui-desktop/window/ui_requests.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "components/ui-desktop/state/cell_edit_state.h"

namespace kg::sheet::ui {

void process_pending_ui_requests(SpreadsheetUi& ui) {
    ++ui.ui_request_drains;
    std::vector<UiRequest> requests = std::move(ui.engine.ui_requests);
    ui.engine.ui_requests.clear();
    for (UiRequest& r : requests) {
        switch (r.kind) {
            case UiRequest::Kind::Dialog: open_dialog(ui, r.text, std::move(r.payload)); break;
            case UiRequest::Kind::Message: ui.message_box = program_message_box(ui, r.text); break;
            case UiRequest::Kind::OpenLink:
                if (ui.host.open_link) ui.host.open_link(r.text);
                break;
            case UiRequest::Kind::BeginEdit: {
                const OpenWorkbook* doc = ui.engine.active_document();
                std::optional<std::string> text = r.edit_text;
                if (text && doc && doc->workbook)
                    text = localize_begin_edit_text(*text, ui.ui_state.language == UiLanguage::Es, *doc->workbook,
                                                    static_cast<std::uint32_t>(doc->workbook->active_sheet));
                // An edit already open (a formula typed in the formula bar
                // when a function is chosen from the ribbon) takes the text
                // at its caret, its own "=" kept: neither what was typed nor
                // the place that has the keys is lost to a new edit.
                if (ui.cell_edit && text) {
                    std::string_view inserted = *text;
                    if (cell_editor_is_formula(*ui.cell_edit) && inserted.starts_with('=')) inserted.remove_prefix(1);
                    cell_editor_insert_text(*ui.cell_edit, inserted);
                    ui.cell_edit->inserted_reference = false;
                    ui.cell_edit->focus_request = true;
                    break;
                }
                if (begin_cell_edit(ui, text, false)) put_cursor_at_end(ui);
                break;
            }
            // No command asks for host text in this window.
            case UiRequest::Kind::HostText: break;
        }
    }
}

}  // namespace kg::sheet::ui
