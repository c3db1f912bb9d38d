#include "components/ui-desktop/editing/edits_in_progress.h"

#include "components/ui-desktop/commands/pending_edits.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

bool edit_in_progress(const SpreadsheetUi& ui) {
    return ui.cell_edit || ui.text_box_edit || ui.page_view.edit || ui.tab_rename;
}

bool commit_edits_in_progress(SpreadsheetUi& ui) {
    if (!commit_cell_edit(ui, 0, 0)) return false;
    return commit_pending_edits(ui);
}

std::optional<std::string> take_save_chord(toolkit::Context& ctx) {
    auto& events = ctx.input_mut().events_mut();
    for (const bool shift : {true, false})
        for (auto it = events.begin(); it != events.end(); ++it) {
            const auto* k = std::get_if<toolkit::KeyEvent>(&*it);
            if (!k || !k->pressed || k->key != toolkit::Key::S || k->modifiers.alt ||
                !(k->modifiers.ctrl || k->modifiers.command) || k->modifiers.shift != shift)
                continue;
            events.erase(it);
            return std::string(shift ? "file.saveAs" : "file.save");
        }
    return std::nullopt;
}

}  // namespace kg::sheet::ui
