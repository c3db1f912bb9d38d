/*
 * Fills the ribbon's drop-downs as they are drawn and turns a click on an entry into a command or
 * a dialog. Menus of ready-made entries are tables handed to `menu_command_items`, which draws
 * them and carries out the choice; the menus of chart kinds, picture placement, names and
 * functions draw their own entries and send the choice with JSON arguments. An entry reports its
 * click from the call that draws it, so drawing and acting share one loop. No choice is remembered
 * here between frames.
 */
#include "components/ui-desktop/ribbon/common/tab_menus.h"

#include <string>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/cell_edit_state.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

// A plain entry, its label shown as given; a click closes the drop-down.
bool plain_entry(toolkit::Ui& menu, const std::string& label) {
    return toolkit::menu_item(menu, label).clicked();
}

// The tables copy this on their first call, so the item functions must not run before this file's
// own constants are set up.
const Json kEmpty = Json::object();

}  // namespace

std::span<const MenuCommandItem> data_validation_items() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // after the return; the tables below work the same way.
    static const std::vector<MenuCommandItem> k = {
        {"Data Validation\xE2\x80\xA6", "dialog:dataValidation", kEmpty},
        {"Circle Invalid Data", "data.circleInvalid", kEmpty},
        {"Clear Validation", "data.validation", Json{{"clear", true}}},
    };
    return k;
}

std::span<const MenuCommandItem> freeze_panes_items() {
    // The entries do not depend on the sheet: Unfreeze Panes is listed whether or not panes are
    // frozen.
    static const std::vector<MenuCommandItem> k = {
        {"Freeze Panes", "view.freezePanes", kEmpty},
        {"Freeze Top Row", "view.freezeTopRow", kEmpty},
        {"Freeze First Column", "view.freezeFirstColumn", kEmpty},
        {"Unfreeze Panes", "view.unfreezePanes", kEmpty},
    };
    return k;
}

std::span<const MenuCommandItem> notes_items() {
    static const std::vector<MenuCommandItem> k = {
        {"New Note", "dialog:comment", Json{{"threaded", false}}},
        {"Show/Hide Note", "review.showNote", kEmpty},
        {"Show All Notes", "review.showAllNotes", kEmpty},
        {"-", "", kEmpty},
        {"Convert to Comments", "review.convertToComments", kEmpty},
    };
    return k;
}

std::span<const MenuCommandItem> calculation_options_items() {
    // The entries share one command id, so only the `mode` word tells them apart.
    static const std::vector<MenuCommandItem> k = {
        {"Automatic", "formulas.calculationOptions", Json{{"mode", "automatic"}}},
        {"Automatic Except for Data Tables", "formulas.calculationOptions", Json{{"mode", "automaticExceptTables"}}},
        {"Manual", "formulas.calculationOptions", Json{{"mode", "manual"}}},
    };
    return k;
}

// Returned by value, unlike the fixed tables, because the command entries carry the chart's
// number.
std::vector<MenuCommandItem> add_chart_element_items(std::uint32_t chart) {
    // The property to change is itself the argument's key: for chart 3, "Legend: Top" gives
    // {"chart": 3, "legend": "top"}. Taking the value as Json lets words and booleans go through
    // the same helper.
    const auto set = [&](const char* label, const char* key, Json value) {
        return MenuCommandItem{label, "chart.set", Json{{"chart", chart}, {key, std::move(value)}}};
    };
    return {set("Legend: Bottom", "legend", "bottom"), set("Legend: Right", "legend", "right"),
            set("Legend: Top", "legend", "top"),       set("Legend: None", "legend", "none"),
            {"-", "", kEmpty},
            set("Data Labels: Show", "dataLabels", true), set("Data Labels: None", "dataLabels", false),
            set("Gridlines: Show", "gridlines", true),    set("Gridlines: None", "gridlines", false)};
}

void data_validation_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, data_validation_items()); }
void freeze_panes_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, freeze_panes_items()); }
void notes_menu(SpreadsheetUi& ui, toolkit::Ui& menu) { menu_command_items(ui, menu, notes_items()); }
void calculation_options_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    menu_command_items(ui, menu, calculation_options_items());
}
void add_chart_element_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::uint32_t chart) {
    // The temporary vector lives until this call ends, so the span made from it serves the drawing
    // but must not be kept beyond it.
    menu_command_items(ui, menu, add_chart_element_items(chart));
}

void chart_type_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::span<const ChartTypeEntry> entries) {
    for (const ChartTypeEntry& e : entries)
        if (plain_entry(menu, std::string(e.label)))
            run_ui_command(ui, "insert.chart", Json{{"type", e.type}, {"subtype", e.subtype}});
}

std::span<const ChartTypeEntry> change_chart_type_entries() {
    // The array is static and its views point at string literals, so the span outlives the call.
    static constexpr ChartTypeEntry k[] = {
        {"Clustered Column", "column", ""}, {"Stacked Column", "column", "stacked"}, {"Bar", "bar", ""},
        {"Line", "line", "markers"},        {"Area", "area", ""},                   {"Pie", "pie", ""},
        {"Doughnut", "doughnut", ""},       {"Scatter", "scatter", ""},             {"Radar", "radar", ""},
        {"Waterfall", "waterfall", ""},     {"Funnel", "funnel", ""},               {"Treemap", "treemap", ""},
    };
    return k;
}

void change_chart_type_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::uint32_t chart) {
    // Type and subtype are sent together, so a change never leaves the subtype out: Stacked Column
    // on chart 3 sends type "column" with subtype "stacked".
    for (const ChartTypeEntry& e : change_chart_type_entries())
        if (plain_entry(menu, std::string(e.label)))
            run_ui_command(ui, "chart.set", Json{{"chart", chart}, {"type", e.type}, {"subtype", e.subtype}});
}

void picture_placement_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    if (plain_entry(menu, "Place in Cell")) open_dialog(ui, "insertPicture", Json{{"placement", "cell"}});
    if (plain_entry(menu, "Place over Cells")) open_dialog(ui, "insertPicture", Json{{"placement", "overCells"}});
}

void use_in_formula_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    const OpenWorkbook* doc = ui.engine.active_document();
    // With no workbook there are no names to list, and the menu stays empty.
    if (!doc || !doc->workbook) return;
    // The command's edit request puts the name at an open edit's caret, or
    // begins an edit of "=name", as a function chosen from a menu does.
    for (const std::string& name : defined_name_texts(doc->workbook->names)) {
        if (!plain_entry(menu, name)) continue;
        run_ui_command(ui, "formulas.useInFormula", Json{{"name", name}});
        // Stops at the chosen name, so the walk does not go on after the command has run.
        return;
    }
}

std::vector<std::string> functions_of_category(std::string_view category) {
    std::vector<std::string> out;
    // Entries without a text category are passed over. The name is read without such a check, so a
    // catalogue entry that has a category must also have a text name.
    for (const Json& f : function_catalog())
        if (f.contains("category") && f["category"].is_string() && f["category"].get<std::string>() == category)
            out.push_back(f["name"].get<std::string>());
    return out;
}

void function_category_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::string_view category) {
    const bool spanish = ui.ui_state.language == UiLanguage::Es;
    const OpenWorkbook* doc = ui.engine.active_document();
    toolkit::ScrollArea::vertical("function_category").max_height(420).show(menu, [&](toolkit::Ui& list) {
        for (const std::string& name : functions_of_category(category)) {
            std::string shown = name;
            // Only the label is localized, and that needs a workbook and its active sheet; without
            // one the catalogue's name is shown.
            if (doc && doc->workbook)
                shown = localized_function_name(name, spanish, *doc->workbook, doc->workbook->active_sheet);
            toolkit::Response r = list.add_button(toolkit::ButtonOptions(shown, {220, 22}, false));
            if (const auto about = function_description_text(name, spanish)) r.on_hover_text(*about);
            if (r.clicked()) {
                // The command gets the catalogue's name, not the label, so it is the same in
                // either language.
                run_ui_command(ui, "formulas.insertFunction", Json{{"name", name}});
                // These are ordinary buttons, not menu items, so the pop-up has to be closed here.
                // The return leaves only the list's lambda, skipping the remaining rows for this
                // frame.
                list.memory().close_popup();
                return;
            }
        }
    });
}

}  // namespace kg::sheet::ui
