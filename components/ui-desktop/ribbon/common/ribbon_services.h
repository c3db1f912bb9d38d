// What every ribbon body shares: command menus (`MenuCommandItem` lists
// drawn as full-width entries), the key-tip badges under controls and menu
// entries, the active cell's effective style and the workbook's theme
// colours.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/model/workbook/style.h"
#include "components/ui-desktop/keytips/keytip_input.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// One entry of a command menu; the label "-" makes a separator.
struct MenuCommandItem {
    std::string label;
    std::string id;
    Json args = Json::object();
};

// Each entry as a button at least 220 x 22 with the translated label (in
// data-sheet mode an entry the mode refuses is left out; separators stay);
// "dialog:<kind>" opens that dialog, `edit.paste` pastes, any other id runs
// through the command road with the entry's arguments.
void menu_command_items(SpreadsheetUi& ui, toolkit::Ui& menu, std::span<const MenuCommandItem> items);
// What a click on an entry does (the same road from key tips and tests).
void run_menu_command(SpreadsheetUi& ui, toolkit::Context& ctx, const std::string& id, const Json& args);

// What a finished key-tip sequence asks for: a ribbon tab, a command (Cut,
// Copy and Paste through the clipboard), a dialog, a command the registry
// knows, or a control's list to open when that control is next drawn.
void carry_out_key_tip(SpreadsheetUi& ui, toolkit::Context& ctx, const KeyTipAction& action);

// Key-tip badges while key-tip mode is on: the remaining letters centred
// under a control, on the layer "ribbon_keytips".
void keytip_badge_for_control(SpreadsheetUi& ui, toolkit::Ui& at, const toolkit::Response& control,
                              const std::string& id);
void keytip_badge_for_menu_button(SpreadsheetUi& ui, toolkit::Ui& at, const toolkit::Response& control,
                                  std::span<const std::string> ids);
// One badge under (x, y) when key-tip mode is on and it begins with the
// letters typed so far; the typed part is left off.
void ribbon_key_tips(SpreadsheetUi& ui, toolkit::Ui& at, const std::string& badge, double x, double y);

// Whether the engine would run the command now (its registry's enabled
// check); an id the registry does not know counts as enabled, so that the
// command road answers it.
bool ribbon_command_enabled(const SpreadsheetUi& ui, std::string_view id);

// The effective style of the active cell of the active sheet; a default
// style with no workbook open.
Style ribbon_active_style(const SpreadsheetUi& ui);
// The active workbook's twelve theme colours as 0xRRGGBB (the default theme's with none).
std::array<std::uint32_t, 12> workbook_theme_colors(const SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
