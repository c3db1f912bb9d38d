// Find and Replace, and Go To.
#include <ctime>

#include "base/unicode_text.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// A missing key or a value of another type reads as empty text, so a dialog opened without values
// starts blank instead of throwing.
std::string find_text_value(const Json& values, const char* key) {
    const auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a stored JSON true counts; a missing key, a number or a text reads as false.
bool find_bool_value(const Json& values, const char* key) {
    const auto it = values.find(key);
    return it != values.end() && it->is_boolean() && it->get<bool>();
}

// The box keeps its place by its English key and is named as its label
// shows in the interface language.
void find_text_box(Ui& row, std::string& text, double width, const char* key, const std::string& name,
                   bool take_focus = false) {
    const toolkit::Id id = row.make_persistent_id(key);
    if (take_focus) row.memory().request_focus(id);
    const toolkit::Response box = toolkit::TextEdit::singleline(text).id(id).desired_width(width).name(name).show(row).response;
    // Enter ends a single-line edit, but here it runs Find Next and the
    // dialog stays: the field keeps the keys, so Enter again finds the next
    // match and a message about the search hands the focus back to it.
    if (box.lost_focus() && row.input().key_pressed(toolkit::Key::Enter)) row.memory().request_focus(id);
}

// One row of Find All's results.
void find_results_list(Ui& area, SpreadsheetUi& ui, const Json& results) {
    toolkit::ScrollArea::vertical("find_results").max_height(180).show(area, [&](Ui& list) {
        for (const Json& r : results) {
            // A field that is missing or not a text shows as an empty part, so the row is still
            // drawn.
            const auto part = [&](const char* key) {
                const Json v = dialog_arg(r, key);
                return v.is_string() ? v.get<std::string>() : std::string();
            };
            if (!list_row(list, false, part("sheet") + "  " + part("cell") + "  " + part("value"), {0, 20}).clicked()) continue;
            // The sheet is activated before the cell is selected, because selection.set is given
            // the cell alone. A match at "B5" on sheet "Q2" runs sheet.activate with Q2, then
            // selection.set with B5; the other way round, B5 would be selected on the sheet being
            // left.
            if (const Json sheet = dialog_arg(r, "sheet"); sheet.is_string())
                (void)execute_ui_command(ui, "sheet.activate", Json{{"sheet", sheet}});
            (void)execute_ui_command(ui, "selection.set", Json{{"cell", dialog_arg(r, "cell")}});
            ui.scroll_to_active_cell = true;
        }
    });
}

}  // namespace

// Runs once per frame: it copies state.values into locals, lets the widgets edit them, writes them
// back, and only then draws the buttons. A command run from a button therefore uses what was typed
// in the same frame. The body never closes the dialog itself, so searches can be repeated.
void find_replace_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& /*keep_open*/) {
    // The labels are drawn in the interface language; the page kept and the
    // values typed stay as they are.
    const auto tr = [&](std::string_view key) { return dialog_tr(ui, key); };
    area.horizontal([&](Ui& row) {
        for (const char* tab : {"Find", "Replace"})
            if (dialog_page_tab(row, state.tab == tab, tr(tab)).clicked()) state.tab = tab;
    });
    // Read after the tabs are drawn, so a click changes the page in the same frame. Any tab text
    // other than "Replace" gives the Find page.
    const bool replace = state.tab == "Replace";
    std::string what = find_text_value(state.values, "what"), with = find_text_value(state.values, "with");
    bool match_case = find_bool_value(state.values, "matchCase"), whole_cell = find_bool_value(state.values, "wholeCell");
    bool workbook = find_text_value(state.values, "within") == "workbook";
    area.horizontal([&](Ui& row) {
        const std::string label = tr("Find what:");
        row.label(label);
        // Focused as the dialog opens: the first keys typed are the search.
        find_text_box(row, what, 260, "Find what:", label, !state.focus_placed);
        // Set after the first frame, so the box does not pull the focus back from the other
        // controls on later frames.
        state.focus_placed = true;
    });
    if (replace)
        area.horizontal([&](Ui& row) {
            const std::string label = tr("Replace with:");
            row.label(label);
            find_text_box(row, with, 244, "Replace with:", label);
        });
    area.horizontal([&](Ui& row) {
        toolkit::checkbox(row, match_case, tr("Match case"));
        toolkit::checkbox(row, whole_cell, tr("Match entire cell contents"));
        toolkit::checkbox(row, workbook, tr("Within workbook"));
    });
    // All five values are stored on both pages; a replacement text typed on the Replace page is
    // still there after a visit to Find.
    state.values["what"] = what;
    state.values["with"] = with;
    state.values["matchCase"] = match_case;
    state.values["wholeCell"] = whole_cell;
    // The checkbox is kept as a text, the same form the commands take. On the next frame only
    // "workbook" ticks it again; a missing value means the sheet.
    state.values["within"] = workbook ? "workbook" : "sheet";
    const Json base{{"matchCase", match_case}, {"what", what}, {"wholeCell", whole_cell}, {"within", workbook ? "workbook" : "sheet"}};
    // Lays extra keys over a copy of the search, an extra key winning over one of the same name.
    // With all and with added, the four keys of base become six, and base itself stays as it was
    // for the plain searches below.
    const auto with_extra = [&](Json extra) {
        Json args = base;
        for (auto it = extra.begin(); it != extra.end(); ++it) args[it.key()] = *it;
        return args;
    };
    area.horizontal([&](Ui& row) {
        if (replace) {
            if (row.button(tr("Replace All")).clicked()) {
                auto r = execute_ui_command(ui, "edit.replace", with_extra(Json{{"all", true}, {"with", with}}));
                if (!r) {
                    ui.message_box = {"Find and Replace", text_after_backtick_colon(r.error())};
                } else {
                    // The count is put in through the {count} placeholder, so the sentence with
                    // its placeholder stays one text: a "replaced" of 3 reads "We made 3
                    // replacements."
                    ui.toast = HeldText::own("All done. We made {count} replacements.",
                                             {{"{count}", dialog_arg(*r, "replaced").dump()}});
                    ui.toast_shown_at = ui.now_ms();
                }
            }
            // One replacement, then the same search again. The order matters: edit.find has to run
            // on the cells as the replacement left them.
            if (row.button(tr("Replace")).clicked()) {
                (void)execute_ui_command(ui, "edit.replace", with_extra(Json{{"all", false}, {"with", with}}));
                (void)run_ui_command_result(ui, "edit.find", base);
            }
        }
        if (row.button(tr("Find All")).clicked()) {
            auto r = run_ui_command_result(ui, "edit.find", with_extra(Json{{"all", true}}));
            // The answer is kept in the dialog's state because the list below is drawn from it on
            // each frame. A failed search clears it, so an older list does not stay under the new
            // search text.
            state.data = r ? std::optional<Json>(*r) : std::nullopt;
        }
        // Enter is read from the row's input and not from a text box, so it runs the search from
        // either field; find_text_box then gives the focus back to the field that lost it.
        if (row.button(tr("Find Next")).clicked() || row.input().key_pressed(toolkit::Key::Enter)) {
            auto r = run_ui_command_result(ui, "edit.find", base);
            if (!r) ui.message_box = {"Find and Replace", text_after_backtick_colon(r.error())};
            ui.scroll_to_active_cell = true;
        }
    });
    if (state.data && state.data->is_object())
        if (const auto it = state.data->find("results"); it != state.data->end() && it->is_array()) {
            // Drawn from a copy, since a click on a row runs commands while the list is still
            // being walked. An empty array still gives the line "0 cell(s) found".
            const Json results = *it;
            area.separator();
            area.label(HeldText::own("{count} cell(s) found", {{"{count}", std::to_string(results.size())}}).shown(ui.ui_state.language));
            find_results_list(area, ui, results);
        }
}

// The names of the workbook are drawn above the box, and both feed the one reference that OK hands
// to edit.goTo. Without an open workbook there are no names and only the box remains.
void go_to_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    std::string reference = find_text_value(state.values, "reference");
    bool picked = false;
    if (const OpenWorkbook* doc = ui.engine.active_document())
        for (const std::string& name : defined_name_texts(doc->workbook->names))
            if (selectable_label(area, false, name).clicked()) {
                // Replaces what was typed. The box is drawn after the list, so it shows the picked
                // name in the same frame.
                reference = name;
                picked = true;
            }
    area.horizontal([&](Ui& row) {
        const std::string label = dialog_tr(ui, "Reference:");
        row.label(label);
        toolkit::TextEdit edit = toolkit::TextEdit::singleline(reference);
        toolkit::Response box = edit.id(row.make_persistent_id("reference")).name(label).show(row).response;
        // The box takes the keys as the dialog opens, after a name is picked
        // from the list and whenever nothing holds them; Tab still moves on
        // to Special…, OK and Cancel.
        if (!box.has_focus() && (!state.focus_placed || picked || !row.memory().focused)) box.request_focus();
        state.focus_placed = true;
    });
    // Stored on each frame, since the local text is gone when the body returns.
    state.values["reference"] = reference;
    bool special = false;
    if (area.button(dialog_tr(ui, "Special\xE2\x80\xA6")).clicked()) special = true;
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    // Acted on after the whole body is drawn. The early return skips the OK branch, so the
    // reference typed so far is not run when the goToSpecial dialog opens.
    if (special) {
        open_dialog(ui, "goToSpecial", Json::object());
        return;
    }
    if (ok) {
        run_ui_command(ui, "edit.goTo", Json{{"reference", reference}});
        ui.scroll_to_active_cell = true;
        keep_open = false;
    }
    (void)apply;
}

}  // namespace kg::sheet::ui
