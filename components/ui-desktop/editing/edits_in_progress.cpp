/*
 * Treats the window's open text edits as one, so that callers can ask about them or write them
 * together, and picks the save and print keys out of a frame's input.
 */
#include "components/ui-desktop/editing/edits_in_progress.h"

#include "components/ui-desktop/commands/pending_edits.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

bool edit_in_progress(const SpreadsheetUi& ui) {
    return ui.cell_edit || ui.text_box_edit || ui.page_view.edit || ui.tab_rename;
}

bool commit_edits_in_progress(SpreadsheetUi& ui) {
    // The zero move keeps the selection in place, and a refusal here leaves the other edits
    // untouched.
    if (!commit_cell_edit(ui, 0, 0)) return false;
    return commit_pending_edits(ui);
}

std::optional<std::string> take_file_chord(toolkit::Context& ctx) {
    struct Chord {
        toolkit::Key key;
        bool shift;
        const char* command;
    };
    // Shift must match exactly, so Ctrl+Shift+S is never taken as a plain save.
    static constexpr Chord kChords[] = {{toolkit::Key::S, true, "file.saveAs"},
                                        {toolkit::Key::S, false, "file.save"},
                                        {toolkit::Key::P, false, "file.print"}};
    auto& events = ctx.input_mut().events_mut();
    for (const Chord& chord : kChords)
        for (auto it = events.begin(); it != events.end(); ++it) {
            const auto* k = std::get_if<toolkit::KeyEvent>(&*it);
            if (!k || !k->pressed || k->key != chord.key || k->modifiers.alt ||
                !(k->modifiers.ctrl || k->modifiers.command) || k->modifiers.shift != chord.shift)
                continue;
            // Erasing invalidates the iterator, so the function returns at once; a second chord
            // stays in the events.
            events.erase(it);
            return std::string(chord.command);
        }
    return std::nullopt;
}

}  // namespace kg::sheet::ui
