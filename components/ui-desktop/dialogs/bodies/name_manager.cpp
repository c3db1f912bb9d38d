// Name Manager: the workbook's defined names, asked of the engine every
// frame, with New…, Edit… (the define-name form over it) and Delete.
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

// A member that is not a string reads as empty text, so the rows and the command arguments below
// are built without checking the engine's answer member by member.
std::string name_member_text(const Json& entry, const char* key) {
    const Json v = dialog_arg(entry, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// A value as JSON text cut to its first 30 characters (not bytes).
std::string name_value_cut(const Json& entry) {
    const Json v = dialog_arg(entry, "value");
    // An entry without a value gives an empty cell; without this test the missing member would go
    // on to be dumped like a real one. A value that is text keeps its JSON quotes, and they count
    // among the 30 characters.
    if (!entry.is_object() || !entry.contains("value")) return "";
    std::string text = v.dump();
    std::size_t chars = 0, at = 0;
    while (at < text.size() && chars < 30) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte of a UTF-8 sequence tells its length: below 0x80 one byte, from 0xE0
        // three, from 0xF0 four, otherwise two. An "é" (0xC3 0xA9) moves at by 2 but chars by 1,
        // so the cut never falls inside a whole character.
        at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        ++chars;
    }
    return text.substr(0, std::min(at, text.size()));
}

}  // namespace

void name_manager_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    Json names = Json::array();
    // When the command fails or answers something other than an array, names stays empty and the
    // grid shows its "No names defined" row.
    if (auto r = execute_command_text_error(ui.engine, "formulas.nameManager", Json::object()); r && r->is_array()) names = std::move(*r);
    // The selection is a bare index kept between frames while the list is read anew, so it can
    // point past the end once names are gone. It is checked here before it is used to index.
    const bool chosen = state.selected < names.size();
    const Json entry = chosen ? names[state.selected] : Json(nullptr);
    area.horizontal([&](toolkit::Ui& row) {
        if (row.button(dialog_tr(ui, "New\xE2\x80\xA6")).clicked()) open_dialog(ui, "defineName", Json::object());
        // Applies to the buttons that follow, so New stays usable with nothing selected.
        row.set_enabled(chosen);
        // The name and scope go in twice: as name and scope, and as oldName and oldScope, the pair
        // the entry had when Edit was clicked.
        if (row.button(dialog_tr(ui, "Edit\xE2\x80\xA6")).clicked() && chosen)
            open_dialog(ui, "defineName",
                        Json{{"comment", name_member_text(entry, "comment")}, {"name", name_member_text(entry, "name")},
                             {"oldName", name_member_text(entry, "name")}, {"oldScope", name_member_text(entry, "scope")},
                             {"refersTo", name_member_text(entry, "refersTo")}, {"scope", name_member_text(entry, "scope")}});
        // The scope goes with the name because one name may be defined in several scopes. The grid
        // below still draws the list read before the deletion; the next frame reads it again.
        if (row.button(dialog_tr(ui, "Delete")).clicked() && chosen)
            run_ui_command(ui, "formulas.deleteName", Json{{"name", name_member_text(entry, "name")}, {"scope", name_member_text(entry, "scope")}});
    });
    area.add_space(4);
    toolkit::ScrollArea::vertical("names_scroll").max_height(260).show(area, [&](toolkit::Ui& scroll) {
        toolkit::Grid("names").spacing({12, 4}).striped(true).show(scroll, [&](toolkit::Ui& grid) {
            for (const char* h : {"Name", "Value", "Refers To", "Scope"}) grid.strong(dialog_tr(ui, h));
            grid.end_row();
            if (names.empty()) {
                toolkit::LabelOptions none(dialog_tr(ui, "No names defined"));
                none.font = grid.style().font(toolkit::TextStyle::Body);
                none.font->italic = true;
                grid.add_label(none);
                grid.end_row();
            }
            for (std::size_t i = 0; i < names.size(); ++i) {
                // The click comes after chosen and entry were taken, so Edit and Delete act on the
                // new row from the next frame on.
                if (selectable_label(grid, i == state.selected, name_member_text(names[i], "name")).clicked()) state.selected = i;
                grid.label(name_value_cut(names[i]));
                grid.label(name_member_text(names[i], "refersTo"));
                grid.label(name_member_text(names[i], "scope"));
                grid.end_row();
            }
        });
    });
    area.add_space(8);
    area.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& row) {
        if (row.button(" " + dialog_tr(ui, "Close") + " ").clicked()) keep_open = false;
    }, kDialogButtonRowHeight);
}

}  // namespace kg::sheet::ui
