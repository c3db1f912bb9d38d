// Spelling: the issues the check found when the dialog opened, one at a
// time; the grid's selection follows the issue's cell.
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// Anything but a string member of an object reads as empty text, which lets the callers below take
// the command's result without checking each entry.
std::string member_text(const Json& object, const char* key) {
    if (!object.is_object()) return "";
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Rebuilds the list from the dialog's data on each call. No data, data that isn't an object or a
// missing "issues" array gives an empty list, which the body shows as a completed check.
std::vector<SpellingIssue> spelling_issues(const DialogState& state) {
    std::vector<SpellingIssue> issues;
    if (!state.data || !state.data->is_object()) return issues;
    const auto list = state.data->find("issues");
    if (list == state.data->end() || !list->is_array()) return issues;
    for (const Json& entry : *list) {
        // An entry of the wrong shape still gives an issue, with empty word and cell, so that
        // positions here stay those of the stored list, which state.selected counts in.
        SpellingIssue issue{member_text(entry, "word"), member_text(entry, "cell"), {}};
        if (entry.is_object())
            if (const auto s = entry.find("suggestions"); s != entry.end() && s->is_array())
                for (const Json& text : *s)
                    if (text.is_string()) issue.suggestions.push_back(text.get<std::string>());
        issues.push_back(std::move(issue));
    }
    return issues;
}

// Works as a cursor over a fixed list: state.selected is the issue on show, and a button that
// deals with it only moves the cursor on. The following frame then draws the next issue, or the
// closing message once the cursor has passed the end.
void spelling_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    // An error text in the data takes the place of the whole body. It is tested first because the
    // same data has no issues to list and would otherwise read as a completed check.
    if (state.data && state.data->is_object())
        if (const auto error = state.data->find("error"); error != state.data->end() && error->is_string()) {
            area.label(text_after_backtick_colon(error->get<std::string>()));
            return;
        }
    const std::vector<SpellingIssue> issues = spelling_issues(state);
    // Covers both an empty list and a cursor past the end: with 3 issues, selected 3 ends here, so
    // the indexing below stays in range.
    if (state.selected >= issues.size()) {
        area.label(dialog_tr(ui, "The spelling check is complete for the entire sheet."));
        area.add_space(8);
        area.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& row) {
            if (row.button("   OK   ").clicked()) keep_open = false;
        });
        return;
    }
    const SpellingIssue& issue = issues[state.selected];
    std::string pick = dialog_text_value(state, "pick");
    // dialog_text_value turns a value that isn't text into its JSON form, so a stored null would
    // come back as the word "null" and count as a replacement; only a real string is kept.
    if (!state.values.contains("pick") || !state.values["pick"].is_string()) pick.clear();
    area.label(HeldText::own("Not in Dictionary ({cell}):", {{"{cell}", issue.cell}}).shown(ui.ui_state.language));
    toolkit::LabelOptions word(issue.word);
    toolkit::FontRequest bold = area.style().font(toolkit::TextStyle::Body);
    bold.weight = 700;
    word.font = bold;
    word.color = toolkit::Color::rgb(0xC42B1C);
    area.add_label(word);
    area.label(dialog_tr(ui, "Suggestions:"));
    if (issue.suggestions.empty()) {
        toolkit::LabelOptions none(dialog_tr(ui, "(No suggestions)"));
        toolkit::FontRequest italic = area.style().font(toolkit::TextStyle::Body);
        italic.italic = true;
        none.font = italic;
        area.add_label(none);
    }
    for (const std::string& text : issue.suggestions)
        if (selectable_label(area, text == pick, text).clicked()) pick = text;
    // Stored each frame, since the local copy ends with the frame and the choice has to last until
    // a Change button is clicked.
    state.values["pick"] = pick;
    // Moved only when it is elsewhere: selection.set is a logged command, and
    // once a frame would fill the command journal while the dialog is open.
    if (active_cell_text(ui) != issue.cell)
        (void)execute_ui_command(ui, "selection.set", Json{{"cell", issue.cell}});
    area.add_space(8);
    const std::string word_text = issue.word, cell = issue.cell;
    area.horizontal_wrapped([&](Ui& row) {
        if (row.button(dialog_tr(ui, "Ignore Once")).clicked()) ++state.selected;
        if (row.button(dialog_tr(ui, "Add to Dictionary")).clicked()) {
            (void)execute_ui_command(ui, "review.addToDictionary", Json{{"word", word_text}});
            ++state.selected;
        }
        // Leaves only this lambda. Without a chosen suggestion there is nothing to change to, so
        // the two Change buttons aren't drawn.
        if (pick.empty()) return;
        if (row.button(dialog_tr(ui, "Change")).clicked()) {
            run_ui_command(ui, "review.changeSpelling", Json{{"cell", cell}, {"word", word_text}, {"to", pick}});
            ++state.selected;
        }
        if (row.button(dialog_tr(ui, "Change All")).clicked()) {
            // Sends "all" and no cell, where Change above names the one cell of the issue on show.
            run_ui_command(ui, "review.changeSpelling", Json{{"word", word_text}, {"to", pick}, {"all", true}});
            ++state.selected;
        }
    });
}

}  // namespace kg::sheet::ui
