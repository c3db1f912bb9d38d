// The compact, single-row ribbon of the data sheet: seven groups (Data,
// Clipboard, Font, Alignment, Number, Cells, Editing) side by side. When the
// window narrows, groups drop their labels, shrink to icon buttons and fold
// into one button each that opens the group in a pop-up, in a fixed order;
// every control runs its command through the command road.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/model/workbook/style.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

inline constexpr int kDataSheetItemCount = 39;
inline constexpr std::size_t kDataSheetGroupCount = 7;

// Fit level of a group: 0 full, 1 compact (no small labels, narrow fields),
// 2 small (large buttons become small), 3 folded into one button.
using FitLevels = std::array<std::uint8_t, kDataSheetGroupCount>;

// A column is one item (a large control) or rows of items side by side.
struct DataSheetColumn {
    int single = -1;
    std::vector<std::vector<std::uint8_t>> rows;
};

struct DataSheetGroup {
    std::string_view name;
    std::vector<DataSheetColumn> columns;
    int folded_icon = 0;
};

std::span<const DataSheetGroup> data_sheet_groups();

double data_sheet_button_width(toolkit::Context& ctx, const SpreadsheetUi& ui, int item, std::uint8_t level);
// A group's item (a column: one control, or a stack of rows of them) is as
// wide as its control or its widest row; the sum of several items' widths.
double data_sheet_item_width(toolkit::Context& ctx, const SpreadsheetUi& ui, const DataSheetColumn& column,
                             std::uint8_t level);
double sum_data_sheet_item_widths(toolkit::Context& ctx, const SpreadsheetUi& ui, std::span<const DataSheetColumn> items,
                                  std::uint8_t level);
// A row of controls (one byte each) summed, and the widest row of a stack,
// a row being its controls and 2 points between two (an empty row is 0).
double sum_data_sheet_button_widths(toolkit::Context& ctx, const SpreadsheetUi& ui, std::span<const std::uint8_t> row,
                                    std::uint8_t level);
double widest_data_sheet_button_row(toolkit::Context& ctx, const SpreadsheetUi& ui,
                                    std::span<const std::vector<std::uint8_t>> rows, std::uint8_t level);
double data_sheet_group_width(toolkit::Context& ctx, const SpreadsheetUi& ui, std::size_t group, std::uint8_t level);
// The levels for an available width: the reduction steps in order until the
// row fits (or all fifteen are taken).
FitLevels data_sheet_fit_levels(toolkit::Context& ctx, const SpreadsheetUi& ui, double available);
// The row's width at these levels, gaps included.
double data_sheet_row_width(toolkit::Context& ctx, const SpreadsheetUi& ui, const FitLevels& levels);

// The entry: fits the levels to the area and draws the row of groups.
void show_data_sheet_ribbon(SpreadsheetUi& ui, toolkit::Ui& area);
// The row of groups at the given levels (at most seven).
void data_sheet_group_row(toolkit::Ui& area, std::span<const std::uint8_t> levels, SpreadsheetUi& ui);
void data_sheet_group(SpreadsheetUi& ui, toolkit::Ui& area, std::size_t group, std::uint8_t level, const Style& style,
                      bool with_label);
void data_sheet_folded_group(SpreadsheetUi& ui, toolkit::Ui& area, std::size_t group, const Style& style);
void data_sheet_ribbon_item(SpreadsheetUi& ui, toolkit::Ui& area, int item, std::uint8_t level, const Style& style);

// The number-format field's list: the eleven presets with a preview of the
// active cell's value, then "More Number Formats…" under the key "__more".
std::vector<std::pair<std::string, std::string>> number_format_options(const SpreadsheetUi& ui);
// The entry of that list the cell's format stands for: the preset of the
// same code, else the preset of its category ("Percentage" for "0%", a
// date for any date code), else the category's name.
std::string number_format_box_value(const Style& style);
// The font-size field's text: whole numbers without decimals, else the
// shortest decimal form.
std::string font_size_text(float size);

}  // namespace kg::sheet::ui
