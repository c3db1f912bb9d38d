/*
 * Turns workbook data and dialog JSON into the texts and rows that lists show. The functions work
 * only from their arguments and return owned values, so a result can outlive its source. JSON
 * readers replace missing or wrongly typed members with empty text or false instead of failing.
 * The filter functions belong together: the needle is prepared once and then tested against each
 * value.
 */
#include "components/ui-desktop/widgets/ui_services.h"

#include <cmath>
#include <limits>

#include "base/ascii_text.h"
#include "base/unicode_case.h"
#include "base/utf8.h"
#include "components/engine/cmd/format/format_commands.h"
#include "components/model/display/cell_text.h"
#include "components/ui-desktop/language/translate.h"

namespace kg::sheet::ui {

namespace {

// The object test comes first, so arrays, null and other JSON kinds give an empty text; so does a
// member that is present but not a string.
std::string string_field(const Json& object, const char* name) {
    if (!object.is_object()) return {};
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Numbers and strings such as 1 or "true" count as false.
bool true_member(const Json& object, const char* name) {
    if (!object.is_object()) return false;
    const auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::vector<std::string> defined_name_texts(std::span<const DefinedName> names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const DefinedName& n : names) out.push_back(n.name);
    return out;
}

std::string edit_range_label(const Json& range) {
    std::string line = string_field(range, "title") + ": " + string_field(range, "range");
    // "unlocked" matters only together with a password: title "Input", range "A1:B2" and a true
    // password give "Input: A1:B2 (password)".
    if (true_member(range, "password")) line += true_member(range, "unlocked") ? " (password, unlocked)" : " (password)";
    return line;
}

// Keeps one entry per element, so positions still match the array; a value that is no array gives
// an empty list.
std::vector<std::string> json_texts_or_empty(const Json& array) {
    std::vector<std::string> out;
    if (array.is_array())
        for (const Json& e : array) out.push_back(e.is_string() ? e.get<std::string>() : std::string());
    return out;
}

std::vector<std::string> json_texts_or_json(const Json& array) {
    std::vector<std::string> out;
    if (array.is_array())
        for (const Json& e : array) out.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return out;
}

ChartChoice chart_choice_from_json(const Json& choice) {
    return {string_field(choice, "type"), string_field(choice, "subtype"), string_field(choice, "label")};
}

// The words are compared exactly, so a different letter case or an unknown word falls through to
// the generic chart.
IconKind chart_type_icon_kind(std::string_view type) {
    for (std::string_view w : {"bar", "column", "combo", "funnel", "histogram", "waterfall"})
        if (type == w) return IconKind::ChangeChartType;
    for (std::string_view w : {"line", "area", "radar"})
        if (type == w) return IconKind::LineChart;
    if (type == "pie" || type == "doughnut") return IconKind::PieChart;
    if (type == "scatter" || type == "bubble") return IconKind::Scatter;
    return IconKind::Chart;
}

std::vector<ChartChoice> chart_choices_all(std::span<const std::array<std::string_view, 3>> table) {
    std::vector<ChartChoice> out;
    out.reserve(table.size());
    for (const auto& row : table) out.push_back({std::string(row[0]), std::string(row[1]), std::string(row[2])});
    return out;
}

Json comment_list_json(const std::map<CellRef, Comment>& comments) {
    Json list = Json::array();
    for (const auto& [cell, comment] : comments)
        list.push_back(Json{{"author", comment.author}, {"cell", cell_ref_to_a1(cell)}, {"text", comment.text}});
    return list;
}

std::vector<CommentPaneRow> comment_pane_rows(const std::map<CellRef, Comment>& comments) {
    std::vector<CommentPaneRow> out;
    // The map's key order decides the row order. The date is the first of the comment's dates, or
    // empty when it has none.
    for (const auto& [cell, c] : comments)
        out.push_back({cell_ref_to_a1(cell), c.author, c.text, c.dates.empty() ? std::string() : c.dates.front(), c.replies,
                       c.threaded, c.resolved, c.visible});
    return out;
}

std::string filter_search_needle(std::string_view search) { return unicode_full_lower(trim_ascii_space(search)); }

// Only the value is lower-cased here, so the needle must come from `filter_search_needle`; a
// needle with capitals such as "Ab" would not match "abc".
bool filter_search_matches(std::string_view value, std::string_view needle) {
    return needle.empty() || unicode_full_lower(value).find(needle) != std::string::npos;
}

std::vector<std::pair<std::string, bool>> filter_value_matches(std::span<const std::pair<std::string, bool>> values,
                                                                std::string_view needle) {
    std::vector<std::pair<std::string, bool>> out;
    out.reserve(values.size());
    // Values that don't match stay in the list unchecked, so its length and order are kept. A
    // match never checks a value that was unchecked.
    for (const auto& [text, checked] : values) out.emplace_back(text, checked && filter_search_matches(text, needle));
    return out;
}

std::vector<std::pair<std::string, std::string>> sheet_navigator_items(const Workbook& workbook) {
    std::vector<std::pair<std::string, std::string>> out;
    // The key is the position among all sheets, hidden ones included, so it can index
    // `workbook.sheets` directly: with the second of three sheets hidden the keys are "0" and "2".
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        if (workbook.sheets[i]->visibility == SheetVisibility::Visible)
            out.emplace_back(std::to_string(i), workbook.sheets[i]->name);
    return out;
}

std::vector<std::pair<std::string, std::string>> combo_items_from_texts(std::span<const std::string> texts) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.emplace_back(t, t);
    return out;
}

std::vector<std::string> font_size_texts(std::span<const double> sizes) {
    std::vector<std::string> out;
    out.reserve(sizes.size());
    for (const double v : sizes) {
        // NaN is taken out first because clamping would let it through, and converting it to an
        // integer is undefined.
        if (std::isnan(v)) {
            out.push_back("0");
            continue;
        }
        // Clamping has to precede the cast, which is undefined outside the 32-bit range;
        // infinities end at the limits. 10.5 becomes "10" and -0.5 becomes "0".
        const double cut = std::trunc(std::clamp(v, double(std::numeric_limits<std::int32_t>::min()),
                                                 double(std::numeric_limits<std::int32_t>::max())));
        out.push_back(std::to_string(static_cast<std::int32_t>(cut)));
    }
    return out;
}

std::vector<std::string> integer_texts(std::span<const std::int32_t> sizes) {
    std::vector<std::string> out;
    out.reserve(sizes.size());
    for (const std::int32_t v : sizes) out.push_back(std::to_string(v));
    return out;
}

std::vector<std::pair<std::string, std::string>> number_format_preset_items(std::span<const std::string> presets,
                                                                             const Value& value, UiLanguage language,
                                                                             const Workbook* workbook) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(presets.size());
    for (const std::string& name : presets) {
        std::string label(translate(language, name));
        // Counts characters, not bytes, so names with accented or non-Latin letters get the right
        // number of blanks. A name of 7 characters gets 5 and then the 3 that separate the
        // preview; one longer than 12 is not cut.
        const std::size_t length = count_scalars(label);
        if (length < 12) label.append(12 - length, ' ');
        label += "   ";
        // The format code is looked up by the untranslated name, which is also the item's key, so
        // the choice does not depend on the language.
        if (workbook) label += formatted_value_text(*workbook, value, preset_number_format_code(name));
        out.emplace_back(name, std::move(label));
    }
    return out;
}

// Walks both texts with an index each and makes no copies: "a\r\nb" equals "a\nb".
bool texts_equal_ignoring_cr(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == '\r') ++i;
        while (j < b.size() && b[j] == '\r') ++j;
        // Tested after the skipping, so trailing carriage returns don't count as a difference; the
        // texts are equal only if both end together.
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}

std::string text_after_backtick_colon(std::string_view text) {
    const std::size_t at = text.find("`: ");
    if (at == std::string_view::npos) return std::string(text);
    // `at` is the position of the backtick, and 3 skips it, the colon and the blank: "`sort`: no
    // range" gives "no range".
    return std::string(text.substr(at + 3));
}

}  // namespace kg::sheet::ui
