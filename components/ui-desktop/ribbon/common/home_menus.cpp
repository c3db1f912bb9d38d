#include "components/ui-desktop/ribbon/common/home_menus.h"

#include <string>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "toolkit/core/popups.h"

namespace kg::sheet::ui {
namespace {

using Items = std::vector<MenuCommandItem>;

MenuCommandItem home_sep() { return {"-", "", Json::object()}; }
MenuCommandItem home_item(const char* label, const char* id, Json args = Json::object()) { return {label, id, std::move(args)}; }

// A home_plain entry, shown as written (no translation lookup).
bool home_plain(toolkit::Ui& menu, const char* label) {
    return toolkit::menu_item(menu, label).clicked();
}

void home_run_and_close(SpreadsheetUi& ui, toolkit::Ui& menu, const char* id, Json args) {
    run_menu_command(ui, menu.ctx(), id, args);
    menu.memory().close_popup();
}

Json cf_rule(Json r) { return Json{{"rule", std::move(r)}}; }

void highlight_cells_rules_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    struct Entry {
        const char *label, *type, *op, *title;
    };
    static const Entry kEntries[] = {
        {"Greater Than\xE2\x80\xA6", "cellIs", "greater", "Greater Than\xE2\x80\xA6"},
        {"Less Than\xE2\x80\xA6", "cellIs", "less", "Less Than\xE2\x80\xA6"},
        {"Between\xE2\x80\xA6", "cellIs", "between", "Between\xE2\x80\xA6"},
        {"Equal To\xE2\x80\xA6", "cellIs", "equal", "Equal To\xE2\x80\xA6"},
        {"Text that Contains\xE2\x80\xA6", "containsText", nullptr, "Text that Contains"},
        {"A Date Occurring\xE2\x80\xA6", "timePeriod", nullptr, "A Date Occurring"},
    };
    for (const Entry& e : kEntries)
        if (home_plain(menu, e.label)) {
            Json args{{"type", e.type}, {"title", e.title}};
            if (e.op) args["operator"] = e.op;
            home_run_and_close(ui, menu, "dialog:cfQuick", std::move(args));
        }
    if (home_plain(menu, "Duplicate Values\xE2\x80\xA6"))
        home_run_and_close(ui, menu, "home.conditionalFormat", cf_rule({{"type", "duplicate"}}));
}

void top_bottom_rules_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const Items kItems = {
        home_item("Top 10 Items", "home.conditionalFormat", cf_rule({{"type", "top10"}, {"rank", 10}})),
        home_item("Top 10%", "home.conditionalFormat", cf_rule({{"type", "top10"}, {"rank", 10}, {"percent", true}})),
        home_item("Bottom 10 Items", "home.conditionalFormat", cf_rule({{"type", "top10"}, {"rank", 10}, {"bottom", true}})),
        home_item("Bottom 10%", "home.conditionalFormat",
             cf_rule({{"type", "top10"}, {"rank", 10}, {"bottom", true}, {"percent", true}})),
        home_item("Above Average", "home.conditionalFormat", cf_rule({{"type", "aboveAverage"}})),
        home_item("Below Average", "home.conditionalFormat", cf_rule({{"type", "aboveAverage"}, {"below", true}})),
    };
    menu_command_items(ui, menu, kItems);
}

void data_bars_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const char* kBars[][2] = {{"Blue", "#638EC6"},  {"Green", "#63BE7B"},      {"Red", "#F8696B"},
                                     {"Orange", "#FFB628"}, {"Light Blue", "#008AEF"}, {"Purple", "#D6007B"}};
    for (const auto& b : kBars)
        if (home_plain(menu, b[0])) home_run_and_close(ui, menu, "home.conditionalFormat", cf_rule({{"type", "dataBar"}, {"color", b[1]}}));
}

void color_scales_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    struct Scale {
        const char* label;
        std::vector<const char*> colours;
    };
    static const Scale kScales[] = {
        {"Green - Yellow - Red", {"#63BE7B", "#FFEB84", "#F8696B"}},
        {"Red - Yellow - Green", {"#F8696B", "#FFEB84", "#63BE7B"}},
        {"Green - White - Red", {"#63BE7B", "#FCFCFF", "#F8696B"}},
        {"Blue - White - Red", {"#5A8AC6", "#FCFCFF", "#F8696B"}},
        {"White - Green", {"#FCFCFF", "#63BE7B"}},
        {"White - Red", {"#FCFCFF", "#F8696B"}},
    };
    for (const Scale& s : kScales)
        if (home_plain(menu, s.label)) {
            Json colours = Json::array();
            for (const char* c : s.colours) colours.push_back(c);
            home_run_and_close(ui, menu, "home.conditionalFormat", cf_rule({{"type", "colorScale"}, {"colors", colours}}));
        }
}

void icon_sets_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const char* kSets[][2] = {{"3 Arrows", "3Arrows"}, {"3 Traffic Lights", "3TrafficLights1"},
                                     {"3 Symbols", "3Symbols"}, {"4 Ratings", "4Rating"},
                                     {"5 Arrows", "5Arrows"},   {"5 Quarters", "5Quarters"}};
    for (const auto& s : kSets)
        if (home_plain(menu, s[0])) home_run_and_close(ui, menu, "home.conditionalFormat", cf_rule({{"type", "iconSet"}, {"set", s[1]}}));
}

void clear_rules_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    static const Items kItems = {home_item("Clear Rules from Selected Cells", "home.clearRules"),
                                 home_item("Clear Rules from Entire Sheet", "home.clearRules", Json{{"sheet", true}})};
    menu_command_items(ui, menu, kItems);
}

const Items& insert_list() {
    static const Items k = {home_item("Insert Cells\xE2\x80\xA6", "dialog:insertCells"), home_item("Insert Sheet Rows", "home.insertRows"),
                            home_item("Insert Sheet Columns", "home.insertColumns"), home_item("Insert Sheet", "home.insertSheet")};
    return k;
}
const Items& delete_list() {
    static const Items k = {home_item("Delete Cells\xE2\x80\xA6", "dialog:deleteCells"), home_item("Delete Sheet Rows", "home.deleteRows"),
                            home_item("Delete Sheet Columns", "home.deleteColumns"), home_item("Delete Sheet", "home.deleteSheet")};
    return k;
}
const Items& format_list() {
    static const Items k = {
        home_item("Row Height\xE2\x80\xA6", "dialog:rowHeight"), home_item("AutoFit Row Height", "home.autofitRowHeight"),
        home_item("Column Width\xE2\x80\xA6", "dialog:columnWidth"), home_item("AutoFit Column Width", "home.autofitColumnWidth"),
        home_item("Default Width\xE2\x80\xA6", "dialog:defaultWidth"), home_sep(), home_item("Hide Rows", "home.hideRows"),
        home_item("Hide Columns", "home.hideColumns"), home_item("Unhide Rows", "home.unhideRows"),
        home_item("Unhide Columns", "home.unhideColumns"), home_item("Hide Sheet", "sheet.hide"),
        home_item("Unhide Sheet\xE2\x80\xA6", "sheet.unhide"), home_sep(), home_item("Rename Sheet", "dialog:renameSheet"),
        home_item("Move or Copy Sheet\xE2\x80\xA6", "dialog:moveSheet"), home_sep(),
        home_item("Protect Sheet\xE2\x80\xA6", "dialog:protectSheet"), home_item("Lock Cell", "home.lockCell"),
        home_item("Format Cells\xE2\x80\xA6", "dialog:formatCells")};
    return k;
}
const Items& clear_list() {
    static const Items k = {home_item("Clear All", "edit.clearAll"), home_item("Clear Formats", "edit.clearFormats"),
                            home_item("Clear Contents", "edit.clearContents"),
                            home_item("Clear Comments and Notes", "edit.clearComments"),
                            home_item("Clear Hyperlinks", "edit.clearHyperlinks")};
    return k;
}
const Items& fill_list() {
    static const Items k = {home_item("Down", "edit.fillDown"), home_item("Right", "edit.fillRight"), home_item("Up", "edit.fillUp"),
                            home_item("Left", "edit.fillLeft"), home_item("Series\xE2\x80\xA6", "dialog:series"),
                            home_item("Flash Fill", "edit.flashFill")};
    return k;
}
const Items& paste_list() {
    static const Items k = {
        home_item("Paste", "edit.paste"),
        home_item("Paste Values", "edit.pasteSpecial", Json{{"what", "values"}}),
        home_item("Paste Formulas", "edit.pasteSpecial", Json{{"what", "formulas"}}),
        home_item("Paste Formatting", "edit.pasteSpecial", Json{{"what", "formats"}}),
        home_item("Transpose", "edit.pasteSpecial", Json{{"what", "all"}, {"transpose", true}}),
        home_item("Paste Link", "edit.pasteSpecial", Json{{"what", "all"}, {"link", true}}),
        home_sep(),
        home_item("Paste Special\xE2\x80\xA6", "dialog:pasteSpecial")};
    return k;
}
const Items& sort_filter_list() {
    static const Items k = {home_item("Sort A to Z", "data.sortAscending"), home_item("Sort Z to A", "data.sortDescending"),
                            home_item("Custom Sort\xE2\x80\xA6", "dialog:sort"), home_sep(), home_item("Filter", "data.filter"),
                            home_item("Clear", "data.clearFilter"), home_item("Reapply", "data.reapply")};
    return k;
}
const Items& find_select_list() {
    static const Items k = {
        home_item("Find\xE2\x80\xA6", "dialog:find"), home_item("Replace\xE2\x80\xA6", "dialog:find", Json{{"replace", true}}),
        home_item("Go To\xE2\x80\xA6", "dialog:goTo"), home_item("Go To Special\xE2\x80\xA6", "dialog:goToSpecial"), home_sep(),
        home_item("Formulas", "edit.goToSpecial", Json{{"kind", "formulas"}}),
        home_item("Notes", "edit.goToSpecial", Json{{"kind", "notes"}}),
        home_item("Conditional Formatting", "edit.goToSpecial", Json{{"kind", "conditionalFormats"}}),
        home_item("Constants", "edit.goToSpecial", Json{{"kind", "constants"}}),
        home_item("Data Validation", "edit.goToSpecial", Json{{"kind", "dataValidation"}})};
    return k;
}

}  // namespace


void insert_cells_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, insert_list()); }
void delete_cells_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, delete_list()); }
void format_cells_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, format_list()); }
void clear_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, clear_list()); }
void fill_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, fill_list()); }
void paste_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, paste_list()); }
void sort_filter_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, sort_filter_list()); }
void find_select_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, find_select_list()); }

void conditional_formatting_menu(SpreadsheetUi& ui, toolkit::Ui& menu, bool with_new_rule) {
    const auto tr = [&](const char* key) { return std::string(translate(ui.ui_state.language, key)); };
    (void)toolkit::submenu_button(menu, tr("Highlight Cells Rules"), [&](toolkit::Ui& m) { highlight_cells_rules_menu(ui, m); });
    (void)toolkit::submenu_button(menu, tr("Top/Bottom Rules"), [&](toolkit::Ui& m) { top_bottom_rules_menu(ui, m); });
    (void)toolkit::submenu_button(menu, tr("Data Bars"), [&](toolkit::Ui& m) { data_bars_menu(ui, m); });
    (void)toolkit::submenu_button(menu, tr("Color Scales"), [&](toolkit::Ui& m) { color_scales_menu(ui, m); });
    (void)toolkit::submenu_button(menu, tr("Icon Sets"), [&](toolkit::Ui& m) { icon_sets_menu(ui, m); });
    menu.separator();
    if (with_new_rule && home_plain(menu, "New Rule\xE2\x80\xA6"))
        home_run_and_close(ui, menu, "dialog:cfQuick", Json{{"type", "expression"}, {"title", "New Formatting Rule"}});
    (void)toolkit::submenu_button(menu, tr("Clear Rules"), [&](toolkit::Ui& m) { clear_rules_menu(ui, m); });
    static const std::vector<MenuCommandItem> kManage = {{"Manage Rules\xE2\x80\xA6", "dialog:manageRules", Json::object()}};
    menu_command_items(ui, menu, kManage);
}

}  // namespace kg::sheet::ui
