// The drop-down bodies of the full ribbon's tabs beyond Home: Data
// Validation, Freeze Panes, Notes and Calculation Options as command lists,
// the picture placement, the chart-type lists of Insert and Chart Design,
// Add Chart Element, Use in Formula and the function lists by category.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "components/ui-desktop/ribbon/common/ribbon_services.h"

namespace kg::sheet::ui {

std::span<const MenuCommandItem> data_validation_items();
std::span<const MenuCommandItem> freeze_panes_items();
std::span<const MenuCommandItem> notes_items();
std::span<const MenuCommandItem> calculation_options_items();
// Every entry runs `chart.set` on the chart `chart`.
std::vector<MenuCommandItem> add_chart_element_items(std::uint32_t chart);

void data_validation_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void freeze_panes_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void notes_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void calculation_options_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
void add_chart_element_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::uint32_t chart);

// A chart kind as a menu offers it: the label shown (untranslated) and the
// type and subtype words the command gets ("" for the plain form).
struct ChartTypeEntry {
    std::string_view label;
    std::string_view type;
    std::string_view subtype;
};
// Each entry runs `insert.chart` {"type", "subtype"}.
void chart_type_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::span<const ChartTypeEntry> entries);
// The twelve kinds Change Chart Type offers; each runs `chart.set` on `chart`.
std::span<const ChartTypeEntry> change_chart_type_entries();
void change_chart_type_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::uint32_t chart);

// "Place in Cell" and "Place over Cells": the Insert Picture dialog.
void picture_placement_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
// The active workbook's defined names; a choice starts (or extends) the
// active cell's edit with the name after "=" or the text typed so far.
void use_in_formula_menu(SpreadsheetUi& ui, toolkit::Ui& menu);
// The catalogue's functions of one category, in catalogue order, at most
// 420 high; a choice runs `formulas.insertFunction` with the name.
void function_category_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::string_view category);
// The catalogue's names whose category is exactly `category`.
std::vector<std::string> functions_of_category(std::string_view category);

}  // namespace kg::sheet::ui
