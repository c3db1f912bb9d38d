// What the full ribbon's tab bodies share: a drop-down's pop-up under its
// opener, a finished key tip's request to open a control's list, the
// key-tip badges of a menu button's groups, and buttons described by a row
// of a table (icon, label, tooltip, key tip, what a click runs).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

using MenuBody = std::function<void(toolkit::Ui&)>;

// Whether a finished key tip asked the control `id` to open its list; the
// request is taken.
bool take_pending(SpreadsheetUi& ui, std::string_view id);

// A drop-down's pop-up under its opener: toggled by `clicked`, opened (never
// closed) by `open_now`; the body in a menu column unless `column` is false.
void ribbon_dropdown(toolkit::Ui& area, const toolkit::Response& opener, bool clicked, bool open_now,
                     const MenuBody& body, bool column = true);

// One badge for each group key one letter on that the commands lie under.
void step_badges(SpreadsheetUi& ui, toolkit::Ui& at, const toolkit::Response& r, const std::vector<std::string>& ids);

// Holds the drop-down of `opener` open while the key tips typed so far are
// the group key its badge showed (Alt, H, I opens Insert's menu, whose
// entries then show their letters), and closes it once they are not (the
// entry's letter typed, Escape, the mode left); a menu opened otherwise is
// left alone.
void hold_menu_for_key_tip_step(SpreadsheetUi& ui, toolkit::Ui& area, const toolkit::Response& opener,
                                const std::vector<std::string>& ids);

// What a click on a button runs: "dialog:<kind>" opens the dialog, any other
// id goes to the command road; `args` is JSON text ("{}" when empty).
void run_tab_action(SpreadsheetUi& ui, std::string_view id, std::string_view args);

// A ribbon button given by its table row: a click runs `run` with `args`,
// and its badge is the key tip of `keytip` (none when empty).
struct TabButton {
    int icon = 0;
    const char* label = "";
    const char* tooltip = "";
    const char* keytip = "";
    const char* run = "";
    const char* args = "{}";
};
toolkit::Response large_tab_button(SpreadsheetUi& ui, toolkit::Ui& row, const TabButton& b);
toolkit::Response small_tab_button(SpreadsheetUi& ui, toolkit::Ui& col, const TabButton& b);
// A column of small buttons, 2 points apart.
void small_button_column(SpreadsheetUi& ui, toolkit::Ui& row, std::span<const TabButton> buttons);

// A check box whose flip runs `id` with {"on": new value}; it shows `shown`
// (a copy: the next frame shows what the model then holds).
toolkit::Response command_checkbox(SpreadsheetUi& ui, toolkit::Ui& col, bool shown, const std::string& text,
                                   const char* id);

}  // namespace kg::sheet::ui
