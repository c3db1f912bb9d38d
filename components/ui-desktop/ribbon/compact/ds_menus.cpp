/*
 * Draws the bodies of the compact ribbon's drop-downs and runs what is picked in them.
 * data_sheet_menu_body takes a ribbon item's index and passes on to the matching body, and many of
 * those hand a static command list to menu_command_items. The border and colour bodies also store
 * the pick in SpreadsheetUi, because the main part of the same split button later repeats it.
 * folded_ribbon_popup works the other way round and calls back into data_sheet_group to lay out a
 * whole group inside a pop-up.
 */
#include "components/ui-desktop/ribbon/compact/ds_menus.h"

#include <vector>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/ribbon/compact/ds_ribbon.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/border_widgets.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/ribbon/common/home_menus.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {
namespace {

using Items = std::vector<MenuCommandItem>;

// Builds one list entry. Entries whose command needs no arguments leave `args` out and get an
// empty JSON object rather than a JSON null.
MenuCommandItem ds_item(const char* label, const char* id, Json args = Json::object()) { return {label, id, std::move(args)}; }

const Items& underline_list() {
    // Both entries share one command id and differ only in the "style" argument. The list is a
    // function-local static, so it is built on the first call and the returned reference stays
    // valid.
    static const Items k = {ds_item("Underline", "home.underline", Json{{"style", "single"}}),
                            ds_item("Double Underline", "home.underline", Json{{"style", "double"}})};
    return k;
}

const Items& accounting_list() {
    // The codes are number-format sections for positive, negative, zero and text, in that order.
    // Yen uses #,##0 without decimals where the other currencies use #,##0.00. Symbols are written
    // as UTF-8 byte escapes; a hex escape runs on through any following hex digit, so the
    // character after each one must not be 0-9 or a-f.
    static const Items k = {
        ds_item("$ English (United States)", "home.numberFormat",
             Json{{"code", "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"}}),
        ds_item("\xC2\xA3 English (United Kingdom)", "home.numberFormat",
             Json{{"code", "_-[$\xC2\xA3-809]* #,##0.00_-;-[$\xC2\xA3-809]* #,##0.00_-;_-[$\xC2\xA3-809]* \"-\"??_-;_-@_-"}}),
        ds_item("\xE2\x82\xAC Euro", "home.numberFormat",
             Json{{"code", "_-[$\xE2\x82\xAC-x-euro2] * #,##0.00_-;-[$\xE2\x82\xAC-x-euro2] * #,##0.00_-;_-[$\xE2\x82\xAC-x-euro2] * \"-\"??_-;_-@_-"}}),
        ds_item("\xC2\xA5 Japanese", "home.numberFormat",
             Json{{"code", "_-[$\xC2\xA5-411]* #,##0_-;-[$\xC2\xA5-411]* #,##0_-;_-[$\xC2\xA5-411]* \"-\"_-;_-@_-"}}),
        {"-", "", Json::object()},
        ds_item("More Accounting Formats\xE2\x80\xA6", "dialog:formatCells", Json{{"tab", "Number"}}),
    };
    return k;
}

// Item 31 gets the insert list and any other number the delete list, so callers must pass only 31
// or 32, as data_sheet_menu_body does.
const Items& items_of(int which) {
    static const Items kInsert = {ds_item("Insert Cells\xE2\x80\xA6", "dialog:insertCells"),
                                  ds_item("Insert Sheet Rows", "home.insertRows"),
                                  ds_item("Insert Sheet Columns", "home.insertColumns")};
    static const Items kDelete = {ds_item("Delete Cells\xE2\x80\xA6", "dialog:deleteCells"),
                                  ds_item("Delete Sheet Rows", "home.deleteRows"),
                                  ds_item("Delete Sheet Columns", "home.deleteColumns")};
    return which == 31 ? kInsert : kDelete;
}

}  // namespace

void data_sheet_underline_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, underline_list()); }

// Stores the preset as well as running it: the main part of the Borders split button sends
// ui.last_border. After "top" is picked here, a click on the main part applies "top" again.
void data_sheet_border_chosen(SpreadsheetUi& ui, const std::string& preset) {
    ui.last_border = preset;
    run_ui_command(ui, "home.borders", Json{{"preset", preset}});
}

void data_sheet_borders_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const char* kPresets[][2] = {
        {"Bottom Border", "bottom"},
        {"Top Border", "top"},
        {"Left Border", "left"},
        {"Right Border", "right"},
        {"No Border", "none"},
        {"All Borders", "all"},
        {"Outside Borders", "outside"},
        {"Thick Outside Borders", "thickOutside"},
        {"Bottom Double Border", "doubleBottom"},
        {"Thick Bottom Border", "thickBottom"},
        {"Top and Bottom Border", "topBottom"},
        {"Top and Thick Bottom Border", "topThickBottom"},
        {"Top and Double Bottom Border", "topDoubleBottom"},
        {"Inside Borders", "inside"},
    };
    // Each row pairs the label with the preset id that home.borders receives. The pop-up is closed
    // by hand, since these entries do not go through menu_command_items.
    for (const auto& p : kPresets)
        if (border_menu_item(menu, p[0], p[1]).clicked()) {
            data_sheet_border_chosen(ui, p[1]);
            menu.memory().close_popup();
        }
    menu.separator();
    static const Items kMore = {ds_item("More Borders\xE2\x80\xA6", "dialog:formatCells", Json{{"tab", "Border"}})};
    menu_command_items(ui, menu, kMore);
}

// "none" is never remembered, so the split button's colour bar and main part keep the last real
// colour. It is sent unchanged for a fill but as "auto" for a font: with fill false, "none" runs
// home.fontColor with "auto" and leaves last_font_color alone.
void data_sheet_colour_chosen(SpreadsheetUi& ui, bool fill, const std::string& chosen) {
    if (chosen != "none") (fill ? ui.last_fill_color : ui.last_font_color) = chosen;
    const std::string sent = !fill && chosen == "none" ? "auto" : chosen;
    run_ui_command(ui, fill ? "home.fillColor" : "home.fontColor", Json{{"color", sent}});
}

void data_sheet_colour_menu(SpreadsheetUi& ui, toolkit::Ui& menu, bool fill) {
    const std::string none = std::string(translate(ui.ui_state.language, fill ? "No Fill" : "Automatic"));
    // The palette yields a value only when something was picked; without one the menu stays open
    // and nothing runs.
    const auto chosen = color_palette_popup(menu, workbook_theme_colors(ui), none);
    if (!chosen) return;
    data_sheet_colour_chosen(ui, fill, *chosen);
    menu.memory().close_popup();
}

void data_sheet_accounting_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, accounting_list()); }

void data_sheet_items_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::span<const MenuCommandItem> items) {
    menu_command_items(ui, menu, items);
}

void data_sheet_format_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const Items k = {ds_item("Row Height\xE2\x80\xA6", "dialog:rowHeight"),
                            ds_item("AutoFit Row Height", "home.autofitRowHeight"),
                            ds_item("Column Width\xE2\x80\xA6", "dialog:columnWidth"),
                            ds_item("AutoFit Column Width", "home.autofitColumnWidth"),
                            {"-", "", Json::object()},
                            ds_item("Format Cells\xE2\x80\xA6", "dialog:formatCells")};
    menu_command_items(ui, menu, k);
}

void data_sheet_autosum_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    // The function name serves both as the button's text and as the command's argument, so it is
    // not translated: a click on MAX runs formulas.autoSum with {"function": "MAX"}.
    for (const char* f : {"SUM", "AVERAGE", "COUNT", "MAX", "MIN"})
        if (menu.add_button(toolkit::ButtonOptions(f, {160, 22}, false)).clicked()) {
            run_ui_command(ui, "formulas.autoSum", Json{{"function", f}});
            menu.memory().close_popup();
        }
    menu.separator();
    const std::string more(translate(ui.ui_state.language, "More Functions\xE2\x80\xA6"));
    if (menu.add_button(toolkit::ButtonOptions(more, {160, 22}, false)).clicked()) {
        open_dialog(ui, "insertFunction", Json::object());
        menu.memory().close_popup();
    }
}

void data_sheet_fill_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const Items k = {ds_item("Down", "edit.fillDown"), ds_item("Right", "edit.fillRight"), ds_item("Up", "edit.fillUp"),
                            ds_item("Left", "edit.fillLeft"), ds_item("Series\xE2\x80\xA6", "dialog:series")};
    menu_command_items(ui, menu, k);
}

void data_sheet_clear_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const Items k = {ds_item("Clear All", "edit.clearAll"), ds_item("Clear Formats", "edit.clearFormats"),
                            ds_item("Clear Contents", "edit.clearContents")};
    menu_command_items(ui, menu, k);
}

void data_sheet_find_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const Items k = {ds_item("Find\xE2\x80\xA6", "dialog:find"),
                            ds_item("Replace\xE2\x80\xA6", "dialog:find", Json{{"replace", true}}),
                            ds_item("Go To\xE2\x80\xA6", "dialog:goTo")};
    menu_command_items(ui, menu, k);
}

// Lays the group out at level 0, with full labels and wide fields, however narrow the ribbon is,
// and without the group name, which the folded button already shows. Spacing is cleared because
// data_sheet_group places its columns itself.
void folded_ribbon_popup(SpreadsheetUi& ui, toolkit::Ui& popup, std::size_t group, const Style& style) {
    popup.spacing().item_spacing = {0, 0};
    data_sheet_group(ui, popup, group, 0, style, false);
}

// The case numbers are positions in kRibbonItems, so moving an entry in that table means
// renumbering here. An index without a menu draws nothing. The parameter hides the ds_item helper
// inside this function.
void data_sheet_menu_body(SpreadsheetUi& ui, toolkit::Ui& menu, int ds_item) {
    switch (ds_item) {
        case 12: data_sheet_underline_menu(ui, menu); break;
        case 14: data_sheet_borders_menu(ui, menu); break;
        case 15: data_sheet_colour_menu(ui, menu, true); break;
        case 16: data_sheet_colour_menu(ui, menu, false); break;
        case 25: conditional_formatting_menu(ui, menu); break;
        case 26: data_sheet_accounting_menu(ui, menu); break;
        case 31:
        case 32: data_sheet_items_menu(ui, menu, items_of(ds_item)); break;
        case 33: data_sheet_format_menu(ui, menu); break;
        case 34: data_sheet_autosum_menu(ui, menu); break;
        case 35: data_sheet_fill_menu(ui, menu); break;
        case 36: data_sheet_clear_menu(ui, menu); break;
        case 37: sort_filter_menu(ui, menu); break;
        case 38: data_sheet_find_menu(ui, menu); break;
        default: break;
    }
}

}  // namespace kg::sheet::ui
