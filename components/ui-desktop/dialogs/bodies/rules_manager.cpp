// Conditional Formatting Rules Manager: the active sheet's rules in their
// priority order, read from the engine every frame (a read, not a logged
// command); each row moves or deletes its rule at once.
#include "components/engine/cmd/insert/cond_format_commands.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/language/translate.h"

namespace kg::sheet::ui {

std::string rule_row_text(std::size_t index, const Json& rule, UiLanguage language) {
    std::string type;
    if (const Json r = dialog_arg(rule, "rule"); r.is_object() && !r.empty()) type = r.begin().key();
    std::string ranges;
    if (const Json list = dialog_arg(rule, "ranges"); list.is_array())
        for (const Json& range : list) {
            if (!range.is_string()) continue;
            if (!ranges.empty()) ranges += ",";
            ranges += range.get<std::string>();
        }
    // The tables hold the row's one phrase, "applies to"; the number, the
    // rule's kind and its ranges are the sheet's and stay as they are.
    return std::to_string(index + 1) + ". " + type + "  " + std::string(translate(language, "applies to")) + " " + ranges;
}

void rules_manager_body(toolkit::Ui& area, DialogState& /*state*/, SpreadsheetUi& ui) {
    Json rules = Json::array();
    if (auto r = manage_rules_list(ui.engine); r.ok() && r->is_object())
        if (const auto it = r->find("rules"); it != r->end() && it->is_array()) rules = *it;
    if (rules.empty()) {
        area.label(dialog_tr(ui, "There are no conditional formatting rules on this sheet."));
        return;
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        area.horizontal([&](toolkit::Ui& row) {
            row.label(rule_row_text(i, rules[i], ui.ui_state.language));
            toolkit::ButtonOptions up("\xE2\x96\xB2"), down("\xE2\x96\xBC"), del(dialog_tr(ui, "Delete"));
            if (row.add_button(up).clicked()) run_ui_command(ui, "home.manageRules", Json{{"moveUp", i}});
            if (row.add_button(down).clicked()) run_ui_command(ui, "home.manageRules", Json{{"moveDown", i}});
            if (row.add_button(del).clicked()) run_ui_command(ui, "home.manageRules", Json{{"delete", i}});
        });
    }
}

}  // namespace kg::sheet::ui
