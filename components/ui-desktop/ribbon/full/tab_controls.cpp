/*
 * Connects the ribbon's buttons, drop-downs and check boxes to commands, dialogs and key tips. A
 * button is drawn first, and its response then places the badge and decides whether its action
 * runs. A drop-down's open state lives in the toolkit's memory under an id derived from its
 * opener, by which the click handling and the key-tip handling act on the same menu. The key-tip
 * state itself is read from the shared UI object in each frame.
 */
#include "components/ui-desktop/ribbon/full/tab_controls.h"

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/keytips/keytip_table.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

bool take_pending(SpreadsheetUi& ui, std::string_view id) {
    // A request meant for another control is left for that control to take. Clearing it on a match
    // makes it work once, not in each following frame.
    if (!ui.ui_state.keytip_target || *ui.ui_state.keytip_target != id) return false;
    ui.ui_state.keytip_target.reset();
    return true;
}

void ribbon_dropdown(toolkit::Ui& area, const toolkit::Response& opener, bool clicked, bool open_now,
                     const MenuBody& body, bool column) {
    // `hold_menu_for_key_tip_step` derives the same id from the opener; the two must stay alike or
    // it would hold a different pop-up.
    const toolkit::Id popup = opener.id.with("menu");
    toolkit::Memory& memory = area.memory();
    // The request to open wins over a click in the same frame, which would otherwise toggle the
    // menu shut again.
    if (open_now) {
        if (!memory.is_popup_open(popup)) memory.open_popup_above(area.layer_id().id, popup);
    } else if (clicked) {
        memory.toggle_popup_above(area.layer_id().id, popup);
    }
    toolkit::popup_below_widget(area, popup, opener, [&](toolkit::Ui& menu) {
        if (column) toolkit::menu_column(menu, body);
        else body(menu);
    });
}

void step_badges(SpreadsheetUi& ui, toolkit::Ui& at, const toolkit::Response& r, const std::vector<std::string>& ids) {
    if (!ui.key_tips.typed) return;
    for (const std::string& keys : keytip_steps_for_commands(*ui.key_tips.typed, ids))
        ribbon_key_tips(ui, at, keys, r.rect.x + r.rect.width / 2, r.rect.bottom());
}

void hold_menu_for_key_tip_step(SpreadsheetUi& ui, toolkit::Ui& area, const toolkit::Response& opener,
                                const std::vector<std::string>& ids) {
    const toolkit::Id popup = opener.id.with("menu");
    const toolkit::Id held_id = popup.with("held by key tips");
    toolkit::Memory& memory = area.memory();
    const std::optional<std::string>& typed = ui.key_tips.typed;
    // With "HI" typed, the commands' badge after "H" is looked up and must equal "HI". A single
    // letter does not count, since there would be no prefix left to look up from.
    const bool step = typed && typed->size() > 1 &&
                      keytip_badge_for_commands(std::string_view(*typed).substr(0, typed->size() - 1), ids) == *typed;
    bool held = memory.data.get_temp<bool>(held_id).value_or(false);
    // Dropping the stale mark keeps the last branch from closing a menu the user later opens by
    // hand.
    if (held && !memory.is_popup_open(popup)) {  // closed since, by a click or a choice
        memory.data.remove<bool>(held_id);
        held = false;
    }
    // Only a menu opened here gets the mark. One already open stays unmarked, so it is not closed
    // when the step ends.
    if (step && !memory.is_popup_open(popup)) {
        memory.open_popup_above(area.layer_id().id, popup);
        memory.data.insert_temp(held_id, true);
    } else if (!step && held) {
        memory.close_popup(popup);
        memory.data.remove<bool>(held_id);
    }
}

void run_tab_action(SpreadsheetUi& ui, std::string_view id, std::string_view args) {
    Json parsed = Json::parse(args);
    // 7 is the length of "dialog:", so what follows the colon is the dialog's kind.
    if (id.starts_with("dialog:")) open_dialog(ui, std::string(id.substr(7)), std::move(parsed));
    else run_ui_command(ui, id, std::move(parsed));
}

namespace {

// The strings are tested by their first character, so an absent one must be "" and not null. A
// button with an empty `run` is still drawn and its response returned, which lets the caller use
// it as a menu's opener.
toolkit::Response finish_tab_button(SpreadsheetUi& ui, toolkit::Ui& at, toolkit::Response r, const TabButton& b) {
    if (*b.run) r.widget_command(b.run);
    if (*b.keytip) command_key_tip(ui, at, r.rect, b.keytip);
    if (r.clicked() && *b.run) run_tab_action(ui, b.run, b.args);
    return r;
}

}  // namespace

toolkit::Response large_tab_button(SpreadsheetUi& ui, toolkit::Ui& row, const TabButton& b) {
    return finish_tab_button(ui, row, ribbon_large_button(row, static_cast<IconKind>(b.icon), b.label, b.tooltip, false),
                             b);
}

toolkit::Response small_tab_button(SpreadsheetUi& ui, toolkit::Ui& col, const TabButton& b) {
    return finish_tab_button(ui, col, ribbon_small_button(col, static_cast<IconKind>(b.icon), b.label, b.tooltip, false),
                             b);
}

void small_button_column(SpreadsheetUi& ui, toolkit::Ui& row, std::span<const TabButton> buttons) {
    row.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 2};
        for (const TabButton& b : buttons) small_tab_button(ui, col, b);
    });
}

toolkit::Response command_checkbox(SpreadsheetUi& ui, toolkit::Ui& col, bool shown, const std::string& text,
                                   const char* id) {
    // The widget flips this local copy; the model changes only through the command, which gets the
    // new value and not a request to toggle.
    bool value = shown;
    const toolkit::Response r = toolkit::checkbox(col, value, text);
    if (r.changed() && col.is_enabled()) run_ui_command(ui, id, Json{{"on", value}});
    return r;
}

}  // namespace kg::sheet::ui
