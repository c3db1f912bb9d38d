// The two dialogs about whole workbooks: the start page (a blank or sample
// workbook, the recent files, Open…) and the prompt before a changed
// workbook is closed (Don't Save, Cancel, Save, the default).
#include <filesystem>

#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

bool active_saved(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc && !doc->modified();
}

}  // namespace

void start_page_body(Ui& area, SpreadsheetUi& ui, bool& keep_open) {
    area.heading("Start a new workbook");
    static const std::pair<const char*, const char*> kSamples[] = {
        {"Household Budget", "budget"}, {"Quarterly Sales Dashboard", "sales"}, {"Gradebook", "grades"}};
    area.horizontal_wrapped([&](Ui& row) {
        if (row.button("Blank workbook").clicked()) {
            run_ui_command(ui, "file.new", Json::object());
            keep_open = false;
        }
        for (const auto& [label, sample] : kSamples)
            if (row.button(label).clicked()) {
                run_ui_command(ui, "file.new", Json{{"sample", sample}});
                keep_open = false;
            }
    });
    area.separator();
    area.strong("Recent");
    const std::vector<std::string> recent = ui.ui_state.recent;
    for (const std::string& path : recent)
        if (area.add_button(toolkit::ButtonOptions(path, {}, false)).clicked()) {
            open_workbook_path(ui, path);
            keep_open = false;
        }
    if (area.button("Open\xE2\x80\xA6").clicked()) {
        keep_open = false;
        open_dialog(ui, "open", Json::object());
    }
}

void save_changes_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    const Json title = dialog_arg(state.values, "title");
    const std::string name = title.is_string() ? title.get<std::string>() : std::string("this workbook");
    area.label("Do you want to save the changes you made to " + name + "?");
    area.add_space(8);
    area.horizontal([&](Ui& row) {
        if (row.button("Don't Save").clicked()) {
            run_ui_command(ui, "file.close", Json{{"force", true}});
            keep_open = false;
        }
        if (row.button("Cancel").clicked()) {
            ui.closing_window = false;
            keep_open = false;
        }
        // Save is the default, pressed by Enter (Escape cancels, in the
        // dialog host).
        if (default_button(row, "Save")) {
            if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return;
            keep_open = false;
            const OpenWorkbook* doc = ui.engine.active_document();
            if (doc && !doc->path) {
                // A new book asks for its name here: the window's own dialog
                // saves and closes it (or keeps the window on Cancel); the
                // desktop's answers at once.
                const std::string proposed = document_title(*doc) + ".xlsx";
                const DesktopPick picked = ui.host.pick_save_path ? ui.host.pick_save_path(proposed) : DesktopPick::not_shown();
                if (!picked.shown) return open_file_chooser(ui, "saveAndClose", proposed);
                if (!picked.path) {
                    ui.closing_window = false;
                    return;
                }
                std::string path = *picked.path;
                if (!std::filesystem::path(path).has_extension()) path += ".xlsx";
                note_dialog_folder(ui, path);
                run_ui_command(ui, "file.save", Json{{"path", path}});
            } else {
                run_ui_command(ui, "file.save", Json::object());
            }
            if (!ui.engine.active_document()) return;
            // Waiting for the book's calculation: the book closes once the
            // save is done (advance_output_wait), the window's close with it.
            if (ui.output_wait) {
                ui.output_wait->close_after = true;
                return;
            }
            // Not saved (it needs a name that was not given): the workbook
            // stays open, and so does the window.
            if (!active_saved(ui)) {
                ui.closing_window = false;
                return;
            }
            run_ui_command(ui, "file.close", Json{{"force", true}});
        }
    });
}

}  // namespace kg::sheet::ui
