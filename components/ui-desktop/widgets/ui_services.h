// Small conversions the ribbon, dialogs, panes and editors build their lists
// from: names, dialog-state arrays, comments, filter values, key tips,
// sheets, font sizes and number-format previews, and the ribbon's row
// widths. None keeps state.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

// The names of the workbook's defined names, in order.
std::vector<std::string> defined_name_texts(std::span<const DefinedName> names);
// "title: range" and " (password)" or " (password, unlocked)" for one entry
// of the allowed edit ranges (missing or non-text title and range count as
// empty; only JSON true counts as true).
std::string edit_range_label(const Json& range);
// Each string element's text; every other element an empty text.
std::vector<std::string> json_texts_or_empty(const Json& array);
// Each string element as it is; every other element as its compact JSON.
std::vector<std::string> json_texts_or_json(const Json& array);

struct ChartChoice {
    std::string type, subtype, label;
    friend bool operator==(const ChartChoice&, const ChartChoice&) = default;
};
// "type", "subtype" and "label" of a recommendation (missing or non-text: empty).
ChartChoice chart_choice_from_json(const Json& choice);
// The pictogram of a chart type word in the chart choice lists: column or
// bar, line or area, pie or doughnut, scatter or bubble, else the generic chart.
IconKind chart_type_icon_kind(std::string_view type);
// A fixed table of (type, subtype, label) as owned texts.
std::vector<ChartChoice> chart_choices_all(std::span<const std::array<std::string_view, 3>> table);

// The comments dialog's list: {"author", "cell", "text"} per comment, cells row by row.
Json comment_list_json(const std::map<CellRef, Comment>& comments);
struct CommentPaneRow {
    std::string cell, author, text, date;
    std::vector<std::pair<std::string, std::string>> replies;
    bool threaded = false, resolved = false, visible = false;
    friend bool operator==(const CommentPaneRow&, const CommentPaneRow&) = default;
};
std::vector<CommentPaneRow> comment_pane_rows(const std::map<CellRef, Comment>& comments);

// The AutoFilter menu's search: its text trimmed and lower-cased (the
// needle); a value matches when the needle is empty or the value's
// lower-cased text contains it.
std::string filter_search_needle(std::string_view search);
bool filter_search_matches(std::string_view value, std::string_view needle);
// The menu's values under the needle: a value stays checked only while it
// matches.
std::vector<std::pair<std::string, bool>> filter_value_matches(std::span<const std::pair<std::string, bool>> values,
                                                                std::string_view needle);

// (key, label) of every visible sheet: its 0-based position and its name.
std::vector<std::pair<std::string, std::string>> sheet_navigator_items(const Workbook& workbook);
// (key, label) pairs of a searchable box whose key is its label.
std::vector<std::pair<std::string, std::string>> combo_items_from_texts(std::span<const std::string> texts);
// Each size cut toward zero, clamped to the 32-bit range ("0" for NaN).
std::vector<std::string> font_size_texts(std::span<const double> sizes);
std::vector<std::string> integer_texts(std::span<const std::int32_t> sizes);
// Per preset name: (name, translated name padded to 12 characters, three
// blanks and the value in the preset's format); the preview is empty without
// a workbook.
std::vector<std::pair<std::string, std::string>> number_format_preset_items(std::span<const std::string> presets,
                                                                             const Value& value, UiLanguage language,
                                                                             const Workbook* workbook);

// Equal once every carriage return is taken out of both.
bool texts_equal_ignoring_cr(std::string_view a, std::string_view b);

// The ribbon's row widths: a row's buttons summed from the width of one
// button kind; the widest row of a stack, a row being its buttons' sum
// (`row_sum`) plus 2 points between two (a row whose width is NaN does not
// count; an empty row is 0).
template <class WidthOf>
double sum_button_widths(std::span<const std::uint8_t> row, WidthOf width_of) {
    double sum = 0;
    for (const std::uint8_t kind : row) sum += width_of(kind);
    return sum;
}
template <class RowSum>
double widest_button_row(std::span<const std::vector<std::uint8_t>> rows, RowSum row_sum) {
    double widest = 0;
    for (const auto& row : rows) {
        const double w = (row.empty() ? 0.0 : row_sum(std::span<const std::uint8_t>(row))) +
                         (row.empty() ? 0.0 : 2.0 * static_cast<double>(row.size() - 1));
        if (w == w && w > widest) widest = w;
    }
    return widest;
}

// The part of an engine's error text after its first "`: " (the message
// without the command's name); the whole text when there is none.
std::string text_after_backtick_colon(std::string_view text);

}  // namespace kg::sheet::ui
