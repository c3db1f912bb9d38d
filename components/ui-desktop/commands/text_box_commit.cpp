/*
 * Keeps a text box's edit and the engine's edit mode in step: a successful commit or a cancel
 * clears the edit and returns the mode to Ready, while a failed commit leaves both as they were.
 */
#include "components/ui-desktop/commands/text_box_commit.h"

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

constexpr const char* kSheetGoneText = "The text box's worksheet is no longer active.";

}  // namespace

bool text_box_sheet_is_active(const SpreadsheetUi& ui) {
    if (!ui.text_box_edit) return true;
    const OpenWorkbook* doc = ui.engine.active_document();
    // The document is compared as well as the sheet, since the same sheet index exists in other
    // workbooks too.
    return doc && doc->workbook && doc->doc_id == ui.text_box_edit->doc &&
           doc->workbook->active_sheet == ui.text_box_edit->sheet;
}

kg::Result<void, std::string> commit_text_box_edit(SpreadsheetUi& ui) {
    if (!ui.text_box_edit) return {};
    const SpreadsheetUi::TextBoxEdit edit = *ui.text_box_edit;
    // The text belongs to the shape on the sheet the edit began on: written
    // anywhere else it would land on another sheet's shape of that number.
    if (!text_box_sheet_is_active(ui)) return std::string(kSheetGoneText);
    if (edit.text != edit.original) {
        // Runs before the edit is cleared, so a refusal loses no typed text. shape.setText is not
        // among the commands that commit a text box first, so this does not call itself again.
        const UiCommandResult r = run_ui_command_result(ui, "shape.setText", Json{{"id", edit.shape}, {"text", edit.text}});
        if (!r.ok()) return r.error();
    }
    ui.text_box_edit.reset();
    ui.engine.edit_mode = EditMode::Ready;
    return {};
}

bool commit_text_box_edit_or_say(SpreadsheetUi& ui) {
    const auto r = commit_text_box_edit(ui);
    if (!r) ui.message_box = {"Text Box", text_after_backtick_colon(r.error())};
    return r.ok();
}

void cancel_text_box_edit(SpreadsheetUi& ui) {
    if (!ui.text_box_edit) return;
    ui.text_box_edit.reset();
    ui.engine.edit_mode = EditMode::Ready;
}

}  // namespace kg::sheet::ui
