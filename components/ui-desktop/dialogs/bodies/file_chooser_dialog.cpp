// The window's own file dialog (Open, Save As, Export, the save before a
// close) where the desktop gives none: the toolkit's chooser, and what the
// chosen path is for.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "base/ascii_text.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/file_types.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "toolkit/core/file_chooser.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

std::string chooser_text(const Json& values, const char* key) {
    const Json v = dialog_arg(values, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// The types of the desktop's dialogs for the same purpose; an export saves
// one type only.
std::vector<toolkit::FileChooserFilter> chooser_filters(const std::string& purpose, const std::string& name) {
    if (purpose == "open") return workbook_open_types();
    if (purpose == "picture") return picture_types();
    // The seven characters dropped are "export:", so "export:pdf" asks for the types of "pdf" and
    // keeps the first. The list must not be empty, as front() needs an element.
    if (purpose.starts_with("export:")) return {save_types(purpose.substr(7)).front()};
    const std::string ext = ascii_lower(std::filesystem::path(name).extension().string());
    // "Book.XLSM" gives "xlsm". A name without an extension, or one ending in a bare dot, falls
    // back to "xlsx"; the size test is there for that dot.
    return save_types(ext.size() > 1 ? std::string_view(ext).substr(1) : std::string_view("xlsx"));
}

// Home, its Documents and Desktop where they exist, the folders of the
// recent files, the file system's root.
std::vector<std::pair<std::string, std::string>> chooser_places(const SpreadsheetUi& ui, const std::string& home) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::string> seen;
    // Skips an empty path, a folder that isn't there and one already listed under the same text.
    // The error code keeps an unreadable folder from throwing, and the order of the tests means
    // only real folders are remembered as seen.
    const auto add = [&](const std::string& label, const std::string& folder) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec) || !seen.insert(folder).second) return;
        out.emplace_back(label, folder);
    };
    if (!home.empty()) {
        add("Home", home);
        add("Documents", home + "/Documents");
        add("Desktop", home + "/Desktop");
    }
    for (const std::string& recent : ui.ui_state.recent) {
        // Counts the home folders too. The root is added after the loop, so the list can reach
        // nine.
        if (out.size() >= 8) break;
        const fs::path folder = fs::path(recent).parent_path();
        // "/data/books/a.xlsx" is listed as "books". A file directly under the root has a parent
        // without a name, so the whole path "/" is the label, and the later entry for the root is
        // then dropped as a duplicate.
        add(folder.filename().string().empty() ? folder.string() : folder.filename().string(), folder.string());
    }
    add("/", "/");
    return out;
}

// No active document counts as not saved.
bool chooser_book_saved(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc && !doc->modified();
}

void use_chosen_path(SpreadsheetUi& ui, const std::string& purpose, const std::string& path) {
    note_dialog_folder(ui, path);
    if (purpose == "open") return open_workbook_path(ui, path);
    if (purpose.starts_with("export:")) {
        const std::string type = purpose.substr(7);
        // Any export type other than pdf and html is written as CSV.
        const char* command = type == "pdf" ? "file.exportPdf" : type == "html" ? "file.exportHtml" : "file.exportCsv";
        return run_ui_command(ui, command, Json{{"path", path}});
    }
    run_ui_command(ui, "file.save", Json{{"path", path}});
    // An ordinary save ends here; the rest is only for a save that was asked for before closing.
    if (purpose != "saveAndClose" || !ui.engine.active_document()) return;
    // Waiting for the book's calculation: it closes once saved.
    if (ui.output_wait) {
        ui.output_wait->close_after = true;
        return;
    }
    // The save before a close: a book that did not save stays open, and so
    // does the window.
    if (!chooser_book_saved(ui)) {
        ui.closing_window = false;
        return;
    }
    // Reached only when the book reports no unsaved changes after the save.
    run_ui_command(ui, "file.close", Json{{"force", true}});
}

}  // namespace

// The chooser's state is built afresh each frame from state.values, drawn, and written back, so
// folder, name, sorting and any problem text last between frames only through those values.
void file_chooser_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    const std::string purpose = chooser_text(state.values, "purpose");
    const char* home_env = std::getenv("HOME");
    const std::string home = home_env ? home_env : "";

    toolkit::FileChooserState chooser;
    chooser.folder = chooser_text(state.values, "folder");
    chooser.name = chooser_text(state.values, "name");
    const Json filter = dialog_arg(state.values, "filter");
    chooser.filter = filter.is_number_unsigned() ? filter.get<std::size_t>() : 0;
    const Json focus = dialog_arg(state.values, "focus");
    // Focus starts on the name: only a stored false turns it off.
    chooser.focus_name = !focus.is_boolean() || focus.get<bool>();
    const Json sort = dialog_arg(state.values, "sort");
    // Checked against the range 0 to 2 before the cast, so a stray number in the values cannot
    // become an invalid sort order and leaves the default in place.
    if (sort.is_number_integer() && sort.get<std::int64_t>() >= 0 && sort.get<std::int64_t>() <= 2)
        chooser.sort = static_cast<toolkit::ChooserSort>(sort.get<int>());
    chooser.descending = dialog_arg(state.values, "descending") == Json(true);
    if (const std::string problem = chooser_text(state.values, "problem"); !problem.empty()) chooser.problem = problem;

    toolkit::FileChooserOptions options;
    options.save = purpose != "open" && purpose != "picture";
    // The name is the one stored by the last frame, so for a save, typing another extension can
    // change the offered types in the next frame.
    options.filters = chooser_filters(purpose, chooser_text(state.values, "name"));
    options.home = home;
    options.places = chooser_places(ui, home);
    options.accept_label = purpose == "open" || purpose == "picture" ? "Open" : purpose.starts_with("export:") ? "Export" : "Save";
    const toolkit::FileChooserOutcome outcome = toolkit::file_chooser(area, chooser, options);

    // Stored before the outcome is looked at, so a frame that chooses nothing still keeps what was
    // typed, and a problem is still shown in the next one. An empty problem text stands for none.
    state.values["folder"] = chooser.folder;
    state.values["name"] = chooser.name;
    state.values["filter"] = chooser.filter;
    state.values["focus"] = chooser.focus_name;
    state.values["sort"] = static_cast<int>(chooser.sort);
    state.values["descending"] = chooser.descending;
    state.values["problem"] = chooser.problem.value_or("");
    if (outcome.cancelled) {
        keep_open = false;
        // Giving up the save also gives up closing the window that was waiting for it.
        if (purpose == "saveAndClose") ui.closing_window = false;
        return;
    }
    if (!outcome.chosen) return;
    // Closes the chooser whatever the path is for; a dialog opened while the path is used takes
    // the slot, otherwise the chained one returns.
    keep_open = false;
    if (purpose == "picture") {
        note_dialog_folder(ui, *outcome.chosen);
        // Insert Picture, waiting behind this dialog, takes the path.
        if (state.chained && state.chained->kind == "insertPicture") {
            // The old picture's data must go, or it would stay in the values beside the new path.
            // The file name, without its folder, becomes the alt text.
            state.chained->values.erase("base64");
            state.chained->values["path"] = *outcome.chosen;
            state.chained->values["alt"] = std::filesystem::path(*outcome.chosen).filename().string();
        }
        return;
    }
    use_chosen_path(ui, purpose, *outcome.chosen);
}

}  // namespace kg::sheet::ui
