/*
 * Turns a data validation rule into dialog fields and checks those fields before they are sent.
 * The chosen type and operator decide which rows validation_field_list shows, and
 * validation_bound_captions decides both their labels and whether a second bound exists.
 * validation_initial_values fills the same keys from the rule covering the active cell, and
 * validation_dialog_error reads them back. The type, operator and error style travel as key
 * strings, so the option tables, the model names and the string comparisons here must agree letter
 * for letter.
 */
#include "components/ui-desktop/dialogs/kinds/validation_fields.h"

#include <array>
#include <cmath>

#include "base/ascii_text.h"
#include "base/number_text.h"
#include "base/unicode_case.h"
#include "components/core/cell_input.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"

namespace kg::sheet::ui {

namespace {

using VRow = FieldSpec;
using ValidationOptions = std::vector<std::pair<std::string, std::string>>;

// Each pair is the key kept in the dialog values and the caption shown. A key must equal the
// validation_allow_label name with its first letter lowered ("TextLength" gives "textLength"), or
// an existing rule's type would match no choice.
const ValidationOptions kValidationTypes = {{"any", "Any value"}, {"whole", "Whole number"}, {"decimal", "Decimal"}, {"list", "List"},
                        {"date", "Date"},     {"time", "Time"},          {"textLength", "Text length"}, {"custom", "Custom"}};
const ValidationOptions kValidationOperators = {{"between", "between"},
                            {"notBetween", "not between"},
                            {"equal", "equal to"},
                            {"notEqual", "not equal to"},
                            {"greater", "greater than"},
                            {"less", "less than"},
                            {"greaterOrEqual", "greater than or equal to"},
                            {"lessOrEqual", "less than or equal to"}};
const ValidationOptions kValidationErrorStyles = {{"stop", "Stop"}, {"warning", "Warning"}, {"information", "Information"}};

// The names of the rule's operators, in their order.
constexpr std::array<const char*, 8> kValidationOperatorNames = {"Between", "NotBetween", "Equal", "NotEqual",
                                                       "Greater", "Less",       "GreaterOrEqual", "LessOrEqual"};

// Captions of the bounds by operator: (first, second) for dates, times and numbers.
struct ValidationBoundCaptions {
    // Label of the "formula1" box.
    const char* first;
    // Null when the operator takes one bound; callers test this to decide whether "formula2"
    // exists at all.
    const char* second;
};

// Picks the row of captions by operator and the column by type; every type other than date and
// time uses the number column. A lone upper limit takes the end caption: "date" with "less" gives
// "End date:" and no second box. An unknown or empty operator falls to the single "Value:" form.
ValidationBoundCaptions validation_bound_captions(const std::string& type, const std::string& op) {
    const int column = type == "date" ? 0 : type == "time" ? 1 : 2;
    static const char* kStart[] = {"Start date:", "Start time:", "Minimum:"};
    static const char* kEnd[] = {"End date:", "End time:", "Maximum:"};
    static const char* kOne[] = {"Date:", "Time:", "Value:"};
    if (op == "between" || op == "notBetween") return {kStart[column], kEnd[column]};
    if (op == "greater" || op == "greaterOrEqual") return {kStart[column], nullptr};
    if (op == "less" || op == "lessOrEqual") return {kEnd[column], nullptr};
    return {kOne[column], nullptr};
}

// The index is the numeric value of the model's enum, so the name array must keep the enum's
// order. An index past the end gives "" instead of reading outside the array.
template <std::size_t N>
std::string validation_enum_value(const std::array<const char*, N>& names, std::size_t index) {
    return index < N ? lower_first_letter(Json(names[index])) : std::string();
}

}  // namespace

std::string validation_allow_label(std::uint8_t type) {
    static constexpr std::array<const char*, 8> kNames = {"Any", "Whole", "Decimal", "List", "Date", "Time", "TextLength", "Custom"};
    return type < kNames.size() ? kNames[type] : kNames[0];
}

std::string validation_error_style_label(std::uint8_t style) {
    return style == 0 ? "Stop" : style == 1 ? "Warning" : "Information";
}

std::string lower_first_letter(const Json& value) {
    if (!value.is_string()) return "";
    const std::string text = value.get<std::string>();
    if (text.empty()) return "";
    const auto lead = static_cast<unsigned char>(text[0]);
    // Takes the byte length of the first UTF-8 character from its lead byte, so that a multi-byte
    // letter is lowered whole: "É" starts with 0xC3 and gives 2. A stray continuation byte counts
    // as 1.
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut off at the end of the string would otherwise claim more bytes than there
    // are, and the substr for the tail would throw.
    if (n > text.size()) n = text.size();
    return unicode_full_lower(std::string_view(text).substr(0, n)) + text.substr(n);
}

// Builds the rows in display order. "any" and unknown types get no criterion rows, just the type
// choice and the message rows that all types share.
std::vector<FieldSpec> validation_field_list(const std::string& type, const std::string& op) {
    std::vector<FieldSpec> rows{VRow::choice("type", "Allow", kValidationTypes)};
    if (type == "list") {
        rows.push_back(VRow::text("formula1", "Source:"));
        rows.push_back(VRow::check("ignoreBlank", "Ignore blank"));
        rows.push_back(VRow::check("dropdown", "In-cell dropdown"));
    } else if (type == "custom") {
        rows.push_back(VRow::text("formula1", "Formula:"));
        rows.push_back(VRow::check("ignoreBlank", "Ignore blank"));
    } else if (type == "whole" || type == "decimal" || type == "textLength" || type == "date" || type == "time") {
        rows.push_back(VRow::choice("operator", "Data", kValidationOperators));
        const ValidationBoundCaptions captions = validation_bound_captions(type, op);
        rows.push_back(VRow::text("formula1", captions.first));
        // Present for "between" and "notBetween" alone, the same condition validation_dialog_error
        // uses to require it.
        if (captions.second) rows.push_back(VRow::text("formula2", captions.second));
        rows.push_back(VRow::check("ignoreBlank", "Ignore blank"));
    }
    rows.push_back(VRow::text("inputMessage", "Input message:"));
    rows.push_back(VRow::choice("errorStyle", "Error style", kValidationErrorStyles));
    rows.push_back(VRow::text("errorMessage", "Error message:"));
    return rows;
}

namespace {

// A date rule's number as the date a user types (a time rule's as the
// time), in the forms typed dates and times take; none when it stays as
// stored: not a plain number, or no date or time that reads back to it.
std::optional<std::string> criterion_shown_text(const Workbook& workbook, ValidationKind kind, const std::string& stored) {
    if (kind != ValidationKind::Date && kind != ValidationKind::Time) return std::nullopt;
    const std::optional<double> n = parse_double(stored);
    // Infinity and NaN have no date or time form, so such text stays as stored.
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return date_time_edit_text(workbook, *n, kind == ValidationKind::Date ? kTypedDateFormat : kTypedTimeFormat);
}

}  // namespace

Json validation_initial_values(const SpreadsheetUi& ui, Json* stored_criteria) {
    // These defaults stand when there is no sheet, document or covering rule, so a new rule starts
    // as a list with a dropdown.
    Json values{{"dropdown", true}, {"errorStyle", "stop"}, {"ignoreBlank", true}, {"operator", "between"}, {"type", "list"}};
    const Sheet* sheet = active_sheet(ui);
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!sheet || !doc) return values;
    const CellRef cell = doc->selection.active_cell;
    if (const Validation* found = validation_at(sheet->validations, cell)) {
        const Validation& rule = *found;
        values["type"] = lower_first_letter(Json(validation_allow_label(static_cast<std::uint8_t>(rule.kind))));
        values["operator"] = validation_enum_value(kValidationOperatorNames, static_cast<std::size_t>(rule.op));
        values["errorStyle"] = lower_first_letter(Json(validation_error_style_label(static_cast<std::uint8_t>(rule.error_style))));
        // Fills one criterion box, preferring the readable date or time over the stored number.
        const auto criterion = [&](const char* key, const std::string& stored) {
            const std::optional<std::string> shown = criterion_shown_text(*doc->workbook, rule.kind, stored);
            values[key] = shown.value_or(stored);
            // Recorded just when the display differs from the stored text; otherwise the field
            // already holds what the rule holds and needs no mapping back.
            if (shown && *shown != stored && stored_criteria)
                (*stored_criteria)[key] = Json{{"shown", *shown}, {"stored", stored}};
        };
        criterion("formula1", rule.f1);
        // Without a second criterion the key stays absent, which validation_value_text later reads
        // as "".
        if (rule.f2) criterion("formula2", *rule.f2);
        values["ignoreBlank"] = rule.allow_blank;
        values["dropdown"] = rule.in_cell_dropdown;
        values["inputTitle"] = rule.input_title;
        values["inputMessage"] = rule.input_message;
        values["errorTitle"] = rule.error_title;
        values["errorMessage"] = rule.error_message;
    }
    return values;
}

namespace {

// A bound as the number the rule will hold: a formula ("=" first) when it
// is a plain number, another text as a typed cell value reads ("1/15/2024",
// "6:30 PM", "1,000"); none for a reference or another formula.
std::optional<double> validation_bound_number(std::string_view text, DateSystem date_system) {
    text = trim_ascii_space(text);
    // "=5" gives 5 and "=A1" gives none, so a bound that depends on cells is left out of the
    // numeric checks.
    const std::optional<double> v = text.starts_with('=') ? parse_double(trim_ascii_space(text.substr(1)))
                                                          : parse_cell_number_text(text, date_system);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// A missing key and a non-string value both read as "", so the checks treat them as an empty box.
std::string validation_value_text(const Json& values, const char* key) {
    const auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "Minimum:" → "Minimum".
std::string caption_name(const char* caption) {
    std::string name(caption);
    if (!name.empty() && name.back() == ':') name.pop_back();
    return name;
}

}  // namespace

// Returns the first problem found, in the order presence, whole numbers, then bound order. The
// later checks can therefore rely on the required boxes being filled, though not on their being
// numbers.
std::optional<std::string> validation_dialog_error(const Json& values, DateSystem date_system) {
    const std::string type = validation_value_text(values, "type");
    const std::string op = validation_value_text(values, "operator");
    const std::string f1 = validation_value_text(values, "formula1");
    const bool f1_empty = trim_ascii_space(f1).empty();
    if (type == "list") {
        if (f1_empty) return "Enter the list's source: values separated by commas, or a reference to one row or column.";
        return std::nullopt;
    }
    if (type == "custom") {
        if (f1_empty) return "Enter the formula that decides whether a value is allowed.";
        return std::nullopt;
    }
    // "any" and unknown types show no bound boxes, so there is nothing to check.
    if (type != "whole" && type != "decimal" && type != "textLength" && type != "date" && type != "time") return std::nullopt;
    // The same captions as the rows, so a message names the box the user sees.
    const ValidationBoundCaptions captions = validation_bound_captions(type, op);
    if (f1_empty) return "Enter a value in the " + caption_name(captions.first) + " box.";
    const std::string f2 = validation_value_text(values, "formula2");
    if (captions.second && trim_ascii_space(f2).empty()) return "Enter a value in the " + caption_name(captions.second) + " box.";
    const std::optional<double> low = validation_bound_number(f1, date_system);
    // Text left in "formula2" from an earlier operator is ignored when the current one takes a
    // single bound.
    const std::optional<double> high = captions.second ? validation_bound_number(f2, date_system) : std::nullopt;
    if (type == "whole" || type == "textLength") {
        // A bound without a number is not a fraction, so references and formulas pass. For 2.5 the
        // floor is 2, which differs, and the message is given.
        const auto fraction = [](std::optional<double> v) { return v && std::floor(*v) != *v; };
        if (fraction(low) || fraction(high)) return "The value you entered is not valid. A whole number is required.";
    }
    // A value in high implies that captions.second is not null, so building the message is sound.
    // Between 10 and 5 is refused with "The Maximum must be greater than or equal to the
    // Minimum."; equal bounds pass.
    if (low && high && *low > *high)
        return "The " + caption_name(captions.second) + " must be greater than or equal to the " + caption_name(captions.first) + ".";
    return std::nullopt;
}

}  // namespace kg::sheet::ui
