#include "components/ui-desktop/ribbon/common/ribbon_services.h"

#include "components/engine/lib/registry.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/clipboard.h"
#include "components/ui-desktop/keytips/keytip_table.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/state/ui_state.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

const toolkit::LayerId kKeyTipLayer{toolkit::Order::Tooltip, toolkit::Id::make("ribbon_keytips")};

const Workbook* services_workbook(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc && doc->workbook ? doc->workbook.get() : nullptr;
}

}  // namespace

void run_menu_command(SpreadsheetUi& ui, toolkit::Context& ctx, const std::string& id, const Json& args) {
    if (id.starts_with("dialog:")) open_dialog(ui, id.substr(7), args);
    else if (id == "edit.paste") paste_internal_or_clipboard(ui);
    else if (id == "edit.copy" || id == "edit.cut") copy_selection_to_clipboard(ui, ctx, id);
    // The Header & Footer button's key tip: the header edited on the page.
    else if (id == "pageLayout.headerFooter" && args.is_object() && args.empty()) open_first_page_header(ui);
    else run_ui_command(ui, id, args);
}

void carry_out_key_tip(SpreadsheetUi& ui, toolkit::Context& ctx, const KeyTipAction& action) {
    switch (action.kind) {
        // A tab letter whose tab this ribbon does not have (Page Layout's P,
        // Draw's JI) keeps the tab shown: its longer tips (P, S, P for Page
        // Setup) still run, with no refusal stopping the sequence.
        case 0:
            if (is_ribbon_tab_name(action.text)) run_ui_command(ui, "ui.ribbonTab", Json{{"tab", action.text}});
            break;
        case 1: run_menu_command(ui, ctx, action.text, Json::object()); break;
        case 2: open_dialog(ui, action.text, Json::object()); break;
        case 3:
            if (find_command_spec(ui.engine.commands, action.text)) run_ui_command(ui, action.text, Json::object());
            break;
        case 4: ui.ui_state.keytip_target = action.text; break;
        default: break;
    }
}

void menu_command_items(SpreadsheetUi& ui, toolkit::Ui& menu, std::span<const MenuCommandItem> items) {
    for (const MenuCommandItem& item : items) {
        if (item.label == "-") {
            menu.separator();
            continue;
        }
        if (ui.data_sheet && !is_data_sheet_command(item.id)) continue;
        const toolkit::Response r = toolkit::menu_item(menu, std::string(translate(ui.ui_state.language, item.label)));
        if (ui.key_tips.typed)
            if (const auto keys = keytip_menu_entry(*ui.key_tips.typed, item.id))
                ribbon_key_tips(ui, menu, *keys, r.rect.right() - 10, r.rect.y + r.rect.height / 2);
        if (r.clicked()) run_menu_command(ui, menu.ctx(), item.id, item.args);  // the entry closes the menu
    }
}

void ribbon_key_tips(SpreadsheetUi& ui, toolkit::Ui& at, const std::string& badge, double x, double y) {
    if (!ui.key_tips.typed || !badge.starts_with(*ui.key_tips.typed) || badge.size() <= ui.key_tips.typed->size())
        return;
    const std::string shown = badge.substr(ui.key_tips.typed->size());
    toolkit::Context& ctx = at.ctx();
    const UiPalette p = ui_palette(ctx);
    const toolkit::FontRequest font{"ui-bold", 10.5};
    const auto layout = ctx.layout_text(shown, font);
    const double hw = (layout->size().width + 7) / 2, hh = (layout->size().height + 3) / 2;
    const toolkit::Rect box{x - hw, y - hh, 2 * hw, 2 * hh};
    // Above the ribbon and its menus, never outside the caller's area.
    const toolkit::Painter painter(ctx, kKeyTipLayer, intersect(ctx.screen_rect(), at.clip_rect()));
    painter.rect_filled(box, 2, p.field_fill);
    painter.rect_stroke(box, 2, {1, p.text_secondary});
    painter.text({box.x + 3.5, box.y + 1.5}, toolkit::Align2::left_top(), shown, font, p.text);
}

void keytip_badge_for_control(SpreadsheetUi& ui, toolkit::Ui& at, const toolkit::Response& control,
                              const std::string& id) {
    if (!ui.key_tips.typed) return;
    if (const auto badge = keytip_badge_for_command(*ui.key_tips.typed, id))
        ribbon_key_tips(ui, at, *badge, control.rect.x + control.rect.width / 2, control.rect.bottom());
}

void keytip_badge_for_menu_button(SpreadsheetUi& ui, toolkit::Ui& at, const toolkit::Response& control,
                                  std::span<const std::string> ids) {
    if (!ui.key_tips.typed) return;
    if (const auto badge = keytip_badge_for_commands(*ui.key_tips.typed, ids))
        ribbon_key_tips(ui, at, *badge, control.rect.x + control.rect.width / 2, control.rect.bottom());
}

bool ribbon_command_enabled(const SpreadsheetUi& ui, std::string_view id) {
    const CommandSpec* spec = find_command_spec(ui.engine.commands, id);
    return !spec || !spec->enabled || !spec->enabled(ui.engine);
}

Style ribbon_active_style(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Workbook* wb = services_workbook(ui);
    if (!doc || !wb || wb->active_sheet >= wb->sheets.size()) return default_style();
    const CellRef at = doc->selection.active_cell;
    return wb->styles.get(effective_style_id(*wb->sheets[wb->active_sheet], at.row, at.col));
}

std::array<std::uint32_t, 12> workbook_theme_colors(const SpreadsheetUi& ui) {
    const Workbook* wb = services_workbook(ui);
    return wb ? wb->theme.colors : default_theme().colors;
}

}  // namespace kg::sheet::ui
