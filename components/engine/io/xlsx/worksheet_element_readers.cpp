/*
 * Reads single elements and values of a worksheet into the model: protection hashes, filters,
 * validations, conditional-format values, note boxes, dates, page setup, and row and column sizes.
 * Most readers return an empty optional for input they cannot use, so a caller can drop one item
 * and go on with the rest. Filters are read in layers, from the range to its columns to each
 * column's criterion, and a failure below drops just that column or date. Others clamp to the
 * model's limits instead. The width functions convert between stored characters, shown characters
 * and pixels, and share one rounding formula.
 */
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/paper_sizes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/core/date_serial.h"
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// The whole text must be hexadecimal and fit 16 bits: "CC1A" gives 0xCC1A, while "1CC1A" and
// "CC1A;" give none. The plus sign is removed by hand because std::from_chars does not accept one.
std::optional<std::uint16_t> parse_legacy_hash(std::string_view text) {
    text = trim_unicode_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// The number must fill the trimmed text, so "1.5x" gives none. std::from_chars also reads "inf"
// and "nan", which the finite check turns away.
std::optional<double> parse_whole_double(std::string_view text) {
    text = trim_unicode_space(text);
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Unlike the parsers above it does not trim, so a blank anywhere in the text gives none.
std::optional<std::int64_t> parse_signed(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text == "-") return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The text of a validation formula: its `f` child (extension form) or itself.
std::string validation_formula_text(const XmlNode* formula) {
    // A null formula gives empty text, which lets callers pass the result of a child lookup
    // straight in.
    if (formula == nullptr) return {};
    const XmlNode* f = x::xml_child(*formula, "f");
    return std::string(trim_unicode_space(x::xml_text(f != nullptr ? *f : *formula)));
}

// The branch of a validation's alternate content: its `Choice` or its
// `Fallback`, or null.
const XmlNode* alternate_branch(const XmlNode& element, std::string_view branch) {
    const XmlNode* alternate = x::xml_child(element, "AlternateContent");
    return alternate != nullptr ? x::xml_child(*alternate, branch) : nullptr;
}

// A validation's first formula: its own `formula1`, else the one of its
// alternate content's `Fallback` (the form every program reads, where the
// `Choice` holds a list whose items may hold commas).
const XmlNode* validation_formula1(const XmlNode& element) {
    if (const XmlNode* f = x::xml_child(element, "formula1")) return f;
    const XmlNode* fallback = alternate_branch(element, "Fallback");
    return fallback != nullptr ? x::xml_child(*fallback, "formula1") : nullptr;
}

// The list of a validation's alternate content (its items between commas,
// one that holds a comma of its own quoted), or none: a validation with its
// own `formula1`, alternate content without a list in its choice.
std::optional<std::string> validation_choice_list(const XmlNode& element) {
    if (x::xml_child(element, "formula1") != nullptr) return std::nullopt;
    const XmlNode* choice = alternate_branch(element, "Choice");
    const XmlNode* list = choice != nullptr ? x::xml_child(*choice, "list") : nullptr;
    if (list == nullptr) return std::nullopt;
    return std::string(trim_unicode_space(x::xml_text(*list)));
}

// The older form of a choice's list, for a file that gives none: its items
// unquoted (a doubled quote inside one made single) and joined by commas,
// the whole between double quotes ("x, y",z gives "x, y,z").
std::string quoted_list_fallback(std::string_view items) {
    std::string out = "\"";
    // Tracks whether the scan is inside a quoted item. Only there does a doubled quote stand for a
    // character; elsewhere each quote just opens or closes an item.
    bool quoted = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const char c = items[i];
        if (c != '"') {
            out += c;
        } else if (quoted && i + 1 < items.size() && items[i + 1] == '"') {
            out += '"';
            // Skips the second quote of the pair, so the item stays open.
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    return out + "\"";
}

}  // namespace

// With a prefix the name's first letter is raised to keep the camel case: "workbook" and
// "saltValue" give "workbookSaltValue". Without one the name is used as it stands.
std::string protection_attr_name(std::string_view prefix, std::string_view name) {
    if (prefix.empty()) return std::string(name);
    std::string out(prefix);
    out += name;
    char& first = out[prefix.size()];
    first = ascii_upper(first);
    return out;
}

std::optional<PasswordHash> read_protection_hash_attrs(const XmlNode& element, std::string_view prefix) {
    auto attr = [&](std::string_view name) { return x::xml_attr(element, protection_attr_name(prefix, name)); };
    auto algorithm = attr("algorithmName");
    auto hash = attr("hashValue");
    // Either attribute is enough to choose the iterated form, which then wins over a legacy
    // password on the same element. Missing parts become empty text and a spin count of 0.
    if (algorithm || hash) {
        IteratedPasswordHash out;
        out.algorithm = std::string(algorithm.value_or(""));
        out.hash = std::string(hash.value_or(""));
        out.salt = std::string(attr("saltValue").value_or(""));
        out.spin_count = x::xml_attr_u32(element, protection_attr_name(prefix, "spinCount")).value_or(0);
        return out;
    }
    auto legacy = attr("password");
    if (!legacy) return std::nullopt;
    if (auto v = parse_legacy_hash(*legacy)) return LegacyPasswordHash{*v};
    // A password attribute that is present but unreadable gives an empty record rather than none,
    // so the caller can still tell it from an element without a password.
    return IteratedPasswordHash{};
}

namespace {

// A wildcard pattern the text tests are saved as ("= ab*" begins with ab,
// "= *ab" ends with it, "= *ab*" contains it, "<> *ab*" does not), read as
// that test; none for any other pattern (it stays a wildcard comparison).
std::optional<FilterCondition> text_test_of_pattern(std::string_view op, std::string_view pattern) {
    const bool lead = pattern.starts_with('*');
    // A last "*" is a wildcard unless an odd run of tildes escapes it.
    std::size_t tildes = 0;
    while (pattern.size() >= tildes + 2 && pattern[pattern.size() - 2 - tildes] == '~') ++tildes;
    // The size check makes a lone "*" count as leading only. "ab~*" ends in one tilde and a
    // literal star, so it is no trailing wildcard; "ab~~*" ends in an escaped tilde and a real
    // one.
    const bool trail = pattern.size() > 1 && pattern.ends_with('*') && tildes % 2 == 0;
    std::string_view middle = pattern.substr(lead ? 1 : 0);
    if (trail) middle.remove_suffix(1);
    // Turns away a pattern with nothing between its stars, a "<>" pattern without a star at both
    // ends, since the only negated test is notContains, and a pattern with no star at either end.
    if (middle.empty() || (op == "<>" && !(lead && trail)) || (!lead && !trail)) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        const char ch = middle[i];
        // An unescaped wildcard inside the text cannot be expressed as a plain text test.
        if (ch == '*' || ch == '?') return std::nullopt;
        // A tilde must be followed by a star, a question mark or another tilde, and is itself
        // dropped: "*a~*b*" becomes contains with the text "a*b".
        if (ch == '~') {
            if (i + 1 >= middle.size() || (middle[i + 1] != '*' && middle[i + 1] != '?' && middle[i + 1] != '~'))
                return std::nullopt;
            ++i;
        }
        text += middle[i];
    }
    const char* test = op == "<>" ? "notContains" : lead && trail ? "contains" : lead ? "endsWith" : "beginsWith";
    return FilterCondition{test, std::move(text)};
}

std::optional<FilterCondition> read_custom_filter(const XmlNode& element) {
    // A missing operator means equal, and an unknown one also ends up as "=" because no branch
    // below changes it.
    const std::string_view op = x::xml_attr(element, "operator").value_or("equal");
    std::string text = "=";
    if (op == "greaterThan") text = ">";
    else if (op == "greaterThanOrEqual") text = ">=";
    else if (op == "notEqual") text = "<>";
    else if (op == "lessThanOrEqual") text = "<=";
    else if (op == "lessThan") text = "<";
    std::string value(x::xml_attr(element, "val").value_or(""));
    // Wildcards matter only to equality and inequality; with the ordering operators the value is
    // kept as written. Each path returns a condition, which read_filter_column relies on when it
    // dereferences the result.
    if (text == "=" || text == "<>")
        if (auto test = text_test_of_pattern(text, value)) return test;
    return FilterCondition{text, std::move(value)};
}

template <std::size_t N>
std::optional<std::size_t> spelling_index(const std::array<std::string_view, N>& names, std::string_view text) {
    // The match is exact, letter case included. Callers cast the index to an enum, so the order of
    // a names array must stay the order of its enumerators.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return i;
    return std::nullopt;
}

// A date chosen in a filter list; none when its grouping is unknown or a
// part it names is out of range.
std::optional<FilterDateGroup> read_date_group_item(const XmlNode& item) {
    const auto grouping = spelling_index(io::kDateTimeGroupingNames,
                                         x::xml_attr(item, "dateTimeGrouping").value_or(""));
    if (!grouping) return std::nullopt;
    FilterDateGroup out;
    out.grouping = static_cast<DateTimeGrouping>(*grouping);
    struct Part {
        const char* name;
        DateTimeGrouping from;  // the coarsest grouping that names the part
        std::uint32_t low, high;
    };
    // Ordered from coarse to fine, in step with the fields array below; the loop depends on both
    // orders.
    static constexpr Part kParts[] = {{"month", DateTimeGrouping::month, 1, 12},   {"day", DateTimeGrouping::day, 1, 31},
                                      {"hour", DateTimeGrouping::hour, 0, 23},     {"minute", DateTimeGrouping::minute, 0, 59},
                                      {"second", DateTimeGrouping::second, 0, 59}};
    const auto year = x::xml_attr_u32(item, "year");
    // The year is required for every grouping. The upper bound also keeps the value within the
    // 16-bit field.
    if (!year || *year > 9999) return std::nullopt;
    out.year = static_cast<std::uint16_t>(*year);
    std::uint8_t* fields[] = {&out.month, &out.day, &out.hour, &out.minute, &out.second};
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        // Stops at the first part finer than the grouping. For a "day" grouping, month and day
        // must be present and in range, while hour, minute and second are not looked at and keep
        // their initial values.
        if (out.grouping < kParts[i].from) break;
        const auto v = x::xml_attr_u32(item, kParts[i].name);
        if (!v || *v < kParts[i].low || *v > kParts[i].high) return std::nullopt;
        *fields[i] = static_cast<std::uint8_t>(*v);
    }
    return out;
}

std::optional<FilterCriterion> read_filter_column(const FilterReadContext& ctx, const XmlNode& column) {
    // The first child of a known kind decides the result; later children are not read and unknown
    // ones are passed over. None means that the column gets no criterion.
    for (const XmlNode& child : column.children) {
        if (!child.is_element()) continue;
        const std::string_view name = x::local_name(child.name);
        if (name == "filters") {
            // A list without any value or date still yields a criterion, so the column counts as
            // filtered.
            FilterValues values;
            for (const XmlNode* f : x::xml_children(child, "filter"))
                if (auto v = x::xml_attr(*f, "val")) values.values.emplace_back(*v);
            for (const XmlNode* item : x::xml_children(child, "dateGroupItem")) {
                if (auto date = read_date_group_item(*item)) values.dates.push_back(*date);
                else if (ctx.warnings != nullptr)
                    x::push_import_warning(*ctx.warnings, "a date of a filter list was not understood");
            }
            values.blanks = x::xml_attr_bool(child, "blank").value_or(false);
            return values;
        }
        if (name == "customFilters") {
            auto conditions = x::xml_children(child, "customFilter");
            if (conditions.empty()) return std::nullopt;
            FilterCustom custom;
            custom.a = *read_custom_filter(*conditions[0]);
            // The model holds two conditions, so a third or later one is ignored.
            if (conditions.size() > 1) custom.b = read_custom_filter(*conditions[1]);
            custom.and_ = x::xml_attr_bool(child, "and").value_or(false);
            return custom;
        }
        if (name == "top10") {
            FilterTop10 top;
            top.bottom = !x::xml_attr_bool(child, "top").value_or(true);
            top.percent = x::xml_attr_bool(child, "percent").value_or(false);
            // A missing count means 10 and a fraction is cut off, so 12.7 gives 12. Clamping comes
            // before the cast, since converting a double outside the integer's range is undefined.
            const double v = x::xml_attr_f64(child, "val").value_or(10.0);
            top.count = static_cast<std::uint32_t>(std::trunc(std::clamp(v, 0.0, 1e9)));
            return top;
        }
        if (name == "dynamicFilter") {
            const std::string_view type = x::xml_attr(child, "type").value_or("");
            // The two average types have a criterion of their own and must be caught before the
            // general lookup, which would otherwise decide them.
            if (type == "aboveAverage") return FilterAboveAverage{true};
            if (type == "belowAverage") return FilterAboveAverage{false};
            const auto known = spelling_index(io::kDynamicFilterTypeNames, type);
            if (!known) {
                if (ctx.warnings != nullptr)
                    x::push_import_warning(*ctx.warnings, "a dynamic filter of an unknown type was dropped");
                return std::nullopt;
            }
            return FilterDynamic{static_cast<DynamicFilterType>(*known), x::xml_attr_f64(child, "val"),
                                 x::xml_attr_f64(child, "maxVal")};
        }
        if (name == "colorFilter") {
            // The colour is not in the filter itself: dxfId indexes the differential formats of
            // the context. Without that table, or with an index past its end, the criterion is
            // dropped.
            auto dxf = x::xml_attr_u32(child, "dxfId");
            if (!dxf || ctx.differential_formats == nullptr || *dxf >= ctx.differential_formats->size())
                return std::nullopt;
            const Style& style = (*ctx.differential_formats)[*dxf];
            // cellColor defaults to true, which means the fill's foreground colour; only an
            // explicit false selects the font colour.
            if (!x::xml_attr_bool(child, "cellColor").value_or(true)) return FilterFontColor{style.font.color};
            return FilterFillColor{style.fill.fg};
        }
        if (name == "iconFilter") {
            auto set = x::xml_attr(child, "iconSet");
            if (!set) return std::nullopt;
            return FilterIcon{std::string(*set), x::xml_attr_u32(child, "iconId")};
        }
    }
    return std::nullopt;
}

}  // namespace

// Without a readable range there is no filter at all. A column whose criterion cannot be read is
// left out, and the filter itself stays, possibly with no criteria.
std::optional<AutoFilter> read_auto_filter(const FilterReadContext& ctx, const XmlNode& element) {
    auto ref = x::xml_attr(element, "ref");
    if (!ref) return std::nullopt;
    auto range = parse_range_ref(*ref);
    if (!range) return std::nullopt;
    AutoFilter out;
    out.range = *range;
    // colId counts from the range's first column, not from the sheet's: B2:D9 has width 3, so 0 to
    // 2 are valid and 2 means column D.
    const std::uint32_t width = range->end.col - range->start.col + 1;
    for (const XmlNode* column : x::xml_children(element, "filterColumn")) {
        auto col = x::xml_attr_u32(*column, "colId");
        // A column past the range is none the filter covers.
        if (!col || *col >= width) continue;
        if (auto criterion = read_filter_column(ctx, *column)) out.criteria.emplace_back(*col, std::move(*criterion));
    }
    return out;
}

// Splits at blanks and ASCII control whitespace. A piece that is no range is skipped without a
// warning, so the result may be shorter than the list, or empty.
std::vector<RangeRef> read_range_list(std::string_view text) {
    std::vector<RangeRef> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
        std::size_t j = i;
        while (j < text.size() && !(text[j] == ' ' || (text[j] >= '\t' && text[j] <= '\r'))) ++j;
        if (j > i)
            if (auto r = parse_range_ref(text.substr(i, j - i))) out.push_back(*r);
        i = j;
    }
    return out;
}

// Both a missing and an unknown operator mean Between.
CfOperator parse_cf_operator(std::optional<std::string_view> text) {
    const std::string_view t = text.value_or("between");
    if (t == "notBetween") return CfOperator::NotBetween;
    if (t == "equal") return CfOperator::Equal;
    if (t == "notEqual") return CfOperator::NotEqual;
    if (t == "greaterThan") return CfOperator::Greater;
    if (t == "lessThan") return CfOperator::Less;
    if (t == "greaterThanOrEqual") return CfOperator::GreaterOrEqual;
    if (t == "lessThanOrEqual") return CfOperator::LessOrEqual;
    return CfOperator::Between;
}

std::optional<Validation> read_data_validation(const XmlNode& element) {
    Validation v;
    // The ranges may stand in an attribute or in a child element; the child is looked at only when
    // the attribute is absent. A validation left with no readable range applies to nothing and
    // gives none.
    if (auto sqref = x::xml_attr(element, "sqref")) {
        v.ranges = read_range_list(*sqref);
    } else if (const XmlNode* child = x::xml_child(element, "sqref")) {
        v.ranges = read_range_list(x::xml_text(*child));
    }
    if (v.ranges.empty()) return std::nullopt;
    const std::string_view type = x::xml_attr(element, "type").value_or("none");
    v.kind = type == "whole"        ? ValidationKind::Whole
           : type == "decimal"      ? ValidationKind::Decimal
           : type == "list"         ? ValidationKind::List
           : type == "date"         ? ValidationKind::Date
           : type == "time"         ? ValidationKind::Time
           : type == "textLength"   ? ValidationKind::TextLength
           : type == "custom"       ? ValidationKind::Custom
                                    : ValidationKind::Any;
    const std::string f1 = validation_formula_text(validation_formula1(element));
    if (!f1.empty()) {
        // A leading quote marks a literal list or text, kept exactly as written. Any other text is
        // a formula, and for a list it gets a leading "=", which tells a source such as $A$1:$A$5
        // apart from literal items.
        if (f1.front() == '"') v.f1 = f1;
        else v.f1 = (v.kind == ValidationKind::List ? "=" : "") + formula_text_from_file(f1);
    }
    if (auto items = v.kind == ValidationKind::List ? validation_choice_list(element) : std::nullopt) {
        // Has to run before the quoted list is stored, because that record also keeps a copy of
        // the first formula. The older form is built only when the file gave none.
        if (v.f1.empty() && !items->empty()) v.f1 = quoted_list_fallback(*items);
        // Only a quoted item holds a comma of its own: a list without one
        // says no more than the first formula.
        if (items->find('"') != std::string::npos) v.quoted_list = QuotedValidationList{std::move(*items), v.f1};
    }
    v.op = parse_cf_operator(x::xml_attr(element, "operator"));
    const std::string f2 = validation_formula_text(x::xml_child(element, "formula2"));
    if (!f2.empty()) v.f2 = formula_text_from_file(f2);
    v.allow_blank = x::xml_attr_bool(element, "allowBlank").value_or(false);
    // The attribute means the reverse of its name: a true showDropDown hides the arrow in the
    // cell, hence the negation.
    v.in_cell_dropdown = !x::xml_attr_bool(element, "showDropDown").value_or(false);
    v.input_title = std::string(x::xml_attr(element, "promptTitle").value_or(""));
    v.input_message = std::string(x::xml_attr(element, "prompt").value_or(""));
    v.show_input = x::xml_attr_bool(element, "showInputMessage").value_or(false);
    v.error_title = std::string(x::xml_attr(element, "errorTitle").value_or(""));
    v.error_message = std::string(x::xml_attr(element, "error").value_or(""));
    const std::string_view style = x::xml_attr(element, "errorStyle").value_or("");
    v.error_style = style == "information" ? ValidationErrorStyle::Information
                  : style == "warning"     ? ValidationErrorStyle::Warning
                                           : ValidationErrorStyle::Stop;
    v.show_error = x::xml_attr_bool(element, "showErrorMessage").value_or(false);
    return v;
}

CfValue read_cf_value(const XmlNode& cfvo) {
    const std::string val(trim_unicode_space(x::xml_attr(cfvo, "val").value_or("")));
    const std::optional<double> number = parse_whole_double(val);
    const std::string_view type = x::xml_attr(cfvo, "type").value_or("num");
    CfValue out;
    // The automatic bounds are folded into the plain ones, so the model does not tell them apart.
    if (type == "min" || type == "autoMin") return CfValue{CfValue::Kind::Min, 0, {}};
    if (type == "max" || type == "autoMax") return CfValue{CfValue::Kind::Max, 0, {}};
    // Tested before the number is used, so a formula that is just "5" remains a formula.
    if (type == "formula") return CfValue{CfValue::Kind::Formula, 0, formula_text_from_file(val)};
    const CfValue::Kind kind = type == "percent"      ? CfValue::Kind::Percent
                             : type == "percentile"   ? CfValue::Kind::Percentile
                                                      : CfValue::Kind::Number;
    // A percent, percentile or number whose value does not parse, such as $A$1 or empty text, is
    // kept as a formula, and its original type is not recorded.
    if (!number) return CfValue{CfValue::Kind::Formula, 0, formula_text_from_file(val)};
    return CfValue{kind, *number, {}};
}

// Searches the tree for note shapes and updates comments already in the sheet, so the comments
// must be read first. The depth limit bounds the recursion, and a shape's own children are not
// searched for further shapes.
void apply_vml_note_visibility(const XmlNode& root, Sheet& sheet, int depth) {
    if (depth > 256) return;
    for (const XmlNode& child : root.children) {
        if (!child.is_element()) continue;
        if (x::local_name(child.name) != "shape") {
            apply_vml_note_visibility(child, sheet, depth + 1);
            continue;
        }
        const XmlNode* data = x::xml_child(child, "ClientData");
        if (data == nullptr || x::xml_attr(*data, "ObjectType").value_or("") != "Note") continue;
        auto number = [](const XmlNode* n) -> std::optional<std::uint32_t> {
            if (n == nullptr) return std::nullopt;
            const std::string text = x::xml_text(*n);
            std::string_view t = trim_unicode_space(text);
            if (!t.empty() && t.front() == '+') t.remove_prefix(1);
            std::uint32_t v = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
            return v;
        };
        auto row = number(x::xml_child(*data, "Row"));
        auto col = number(x::xml_child(*data, "Column"));
        if (!row || !col) continue;
        auto it = sheet.comments.find(CellRef{*row, *col});
        // A note without a matching comment creates nothing, and threaded comments keep their own
        // state.
        if (it == sheet.comments.end() || it->second.threaded) continue;
        // The element's presence is what counts, whatever its text. Its absence leaves the flag as
        // it was.
        if (x::xml_child(*data, "Visible") != nullptr) it->second.visible = true;
        // The box's place and size: eight numbers, each within the sheet.
        if (const XmlNode* anchor = x::xml_child(*data, "Anchor")) {
            const std::string text = x::xml_text(*anchor);
            std::array<std::uint32_t, 8> box{};
            std::size_t n = 0, start = 0;
            bool ok = true;
            // Running while start equals the size makes a trailing comma produce one more, empty
            // item, which then fails the number check. After the last item start is one past the
            // size, which ends the loop.
            while (ok && start <= text.size()) {
                const std::size_t comma = std::min(text.find(',', start), text.size());
                // A ninth item makes the whole anchor invalid before anything is written past the
                // array.
                if (n == 8) ok = false;
                else {
                    std::string_view t = trim_unicode_space(std::string_view(text).substr(start, comma - start));
                    std::uint32_t v = 0;
                    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
                    // Items 0 and 4 are columns, items 2 and 6 are rows, and the odd ones are
                    // offsets, each with its own upper bound.
                    ok = !t.empty() && ec == std::errc() && end == t.data() + t.size() &&
                         v < ((n % 2 == 0) ? (n % 4 == 0 ? 16384u : 1048576u) : 100000u);
                    box[n++] = v;
                }
                start = comma + 1;
            }
            // The box is stored whole or not at all, so a bad anchor leaves the comment's earlier
            // box in place.
            if (ok && n == 8) it->second.box = box;
        }
    }
}

// Takes a date, a time or both joined by "T", and returns days with the time as a fraction. In the
// 1900 system "2024-01-02T12:00:00Z" gives 45293.5, and "06:30" alone gives 23400 / 86400, about
// 0.2708. Empty text gives 0, whereas a "T" with nothing after it gives none.
std::optional<double> iso_datetime_to_serial(std::string_view text, bool date1904) {
    while (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    if (text.empty()) return 0.0;
    std::string_view date, time;
    if (auto t = text.find('T'); t != std::string_view::npos) {
        date = text.substr(0, t);
        time = text.substr(t + 1);
        if (time.empty()) return std::nullopt;
    } else if (text.find(':') != std::string_view::npos) {
        time = text;
    } else {
        date = text;
    }
    double serial = 0;
    if (!date.empty()) {
        std::int64_t parts[3] = {0, 0, 0};
        std::size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            // A leading sign belongs to the year, not to a separator.
            std::size_t dash = date.find('-', k == 0 && start < date.size() && date[start] == '-' ? start + 1 : start);
            // Year and month must each be followed by a dash, so a shortened date such as
            // "2024-01" gives none.
            if (k < 2 && dash == std::string_view::npos) return std::nullopt;
            const std::string_view piece = date.substr(start, dash == std::string_view::npos ? std::string_view::npos
                                                                                             : dash - start);
            auto v = parse_signed(piece);
            if (!v) return std::nullopt;
            parts[k] = *v;
            start = dash == std::string_view::npos ? date.size() : dash + 1;
        }
        // A plain bounds check on month and day; the conversion that follows decides whether the
        // date as a whole has a serial.
        if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return std::nullopt;
        auto s = date_serial_from_ymd(date1904 ? DateSystem::D1904 : DateSystem::D1900, parts[0], parts[1], parts[2]);
        if (!s) return std::nullopt;
        serial = *s;
    }
    if (!time.empty()) {
        // The offset is cut off without shifting the time, so "12:00+02:00" reads as 12:00.
        if (auto plus = time.find('+'); plus != std::string_view::npos) time = time.substr(0, plus);
        double hms[3] = {0, 0, 0};
        std::size_t start = 0;
        for (int k = 0; k < 3 && start <= time.size(); ++k) {
            const std::size_t colon = time.find(':', start);
            const std::string_view piece =
                time.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
            // The hour is required. A minute or second that is empty or left out counts as 0.
            if (k == 0 && piece.empty()) return std::nullopt;
            auto v = parse_whole_double(piece.empty() ? "0" : piece);
            if (!v) return std::nullopt;
            hms[k] = *v;
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        // Seconds may reach 60 to allow a leap second: 23:59:60 adds exactly 1 and lands on the
        // next midnight. An hour of 24 is refused.
        if (hms[0] < 0 || hms[0] >= 24 || hms[1] < 0 || hms[1] >= 60 || hms[2] < 0 || hms[2] >= 61) return std::nullopt;
        serial += (hms[0] * 3600 + hms[1] * 60 + hms[2]) / 86400;
    }
    return serial;
}

std::optional<std::string_view> paper_size_name(std::uint32_t code) {
    if (const PaperSize* paper = paper_size_by_code(code)) return paper->name;
    return std::nullopt;
}

std::optional<std::uint32_t> paper_size_code(std::string_view name) {
    if (const PaperSize* paper = paper_size_named(name)) return paper->code;
    return std::nullopt;
}

// Out-of-range scales are pulled in, not refused: 0 becomes 10 and 1000 becomes 400.
std::uint16_t print_scale_from_file(std::uint32_t percent) {
    return static_cast<std::uint16_t>(std::clamp<std::uint32_t>(percent, 10, 400));
}

// Only the upper end is limited, so 0 passes through unchanged.
std::uint16_t fit_pages_from_file(std::uint32_t pages) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(pages, 32767)); }

// A negative margin becomes 0 and one above 50 becomes 50. Only infinity and NaN give none, as
// they have no sensible nearest value.
std::optional<float> margin_from_file(double inches) {
    if (!std::isfinite(inches)) return std::nullopt;
    return static_cast<float>(std::clamp(inches, 0.0, 50.0));
}

PageBreakTaken add_page_break_from_file(std::vector<std::uint32_t>& breaks, std::uint64_t line, bool rows,
                                        std::string_view sheet_name, x::ImportWarnings* warnings) {
    if (line == 0 || line > (rows ? kLastRow : kLastCol)) return PageBreakTaken::outside;
    // The list must be sorted on entry. The new break goes in at the position found here, which
    // keeps it sorted and free of duplicates.
    const auto at = std::lower_bound(breaks.begin(), breaks.end(), line);
    if (at != breaks.end() && *at == line) return PageBreakTaken::repeated;
    // Checked after the search, so a repeated line in a full list is reported as repeated, without
    // a warning. The count in the message is written out and must change together with
    // kMaxPageBreaks.
    if (breaks.size() >= kMaxPageBreaks) {
        if (warnings != nullptr)
            x::push_import_warning_owned(*warnings, "sheet \"" + std::string(sheet_name) +
                                                        "\": page breaks past the first 1026 were skipped");
        return PageBreakTaken::full;
    }
    breaks.insert(at, static_cast<std::uint32_t>(line));
    return PageBreakTaken::kept;
}

void warn_print_ranges_skipped(formats::xlsx::ImportWarnings& warnings, std::string_view sheet_name) {
    x::push_import_warning_owned(warnings, "sheet \"" + std::string(sheet_name) +
                                               "\": print ranges after the first were skipped");
}

std::string_view header_footer_kept(std::string_view text, bool& cut) {
    std::size_t end = 0;
    // The limit counts code points, not bytes: next_scalar moves end past one whole character at a
    // time, so the cut cannot split a UTF-8 sequence.
    for (std::size_t k = 0; k < kMaxHeaderFooterChars && end < text.size(); ++k) next_scalar(text, end);
    if (end == text.size()) return text;
    // Set only when something is cut and not cleared otherwise, so the caller has to start it at
    // false.
    cut = true;
    // An odd run of '&' at the cut ends in half of an "&&".
    const std::size_t last = text.substr(0, end).find_last_not_of('&');
    // With "A&" kept, the run is one long and its ampersand is dropped; with "A&&" it is two long
    // and stays. If the kept text is all ampersands, the run is counted from the start.
    if ((end - (last == std::string_view::npos ? 0 : last + 1)) % 2 == 1) --end;
    return text.substr(0, end);
}

std::string header_footer_from_file(std::string_view text, bool& pictures) {
    bool cut = false;
    const std::string_view raw = header_footer_kept(text, cut);
    // "&G" stands for a picture the model does not hold: taken out rather
    // than printed as a code; "&&" is an ampersand.
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size() && raw[i + 1] == 'G') {
            // Set but not cleared, so a caller can pass one flag through several texts.
            pictures = true;
            ++i;
            continue;
        }
        out += raw[i];
        // Copies the character after an ampersand along with it. In "&&G" this consumes the second
        // ampersand, so the G remains text and is not taken for a picture code.
        if (raw[i] == '&' && i + 1 < raw.size()) out += raw[++i];
    }
    return out;
}

// At 96 pixels to 72 points a height of 15 points gives 20 pixels; the cap of 409.5 points gives
// 546.
float row_points_to_pixels(double points) { return static_cast<float>(std::min(points, 409.5) * 4.0 / 3.0); }

namespace {

// A stored width (characters of the digit width with the padding) in
// pixels, as spreadsheet programs size the column.
float stored_width_pixels(double chars, double digit_width) {
    // Works in 256ths of a character and truncates to whole pixels. With a digit width of 7,
    // 9.140625 characters are 2340 units, plus 18 is 2358, and 2358 / 256 * 7 is 64.48, so 64
    // pixels. The divisor must not be 0, which callers ensure by raising the digit width to at
    // least 1.
    return static_cast<float>(std::trunc(((chars * 256 + std::trunc(128 / digit_width)) / 256) * digit_width));
}

}  // namespace

float width_chars_to_pixels(double chars, int digit_width) {
    // Capped in pixels, not characters: the widest width a save writes (255
    // characters and the padding) reads back whole.
    return std::min(stored_width_pixels(chars, std::max(digit_width, 1)), max_column_width_pixels(digit_width));
}

// Gives the width as shown to a user, without the 5 pixels of padding and rounded to two decimals.
// With a digit width of 7, 64 pixels give 59 / 7, shown as 8.43.
double shown_column_width_chars(float pixels, int digit_width) {
    const double d = std::max(digit_width, 1);
    const double p = std::min(std::round(std::max(static_cast<double>(pixels), 0.0)),
                              static_cast<double>(max_column_width_pixels(digit_width)));
    // Up to one character with its padding, the width is a plain share of that size: 6 of 12
    // pixels give 0.5. Both formulas give 1 at the boundary.
    if (p <= d + 5) return std::round(p / (d + 5) * 100) / 100;
    return std::trunc(((p - 5) / d) * 100 + 0.5) / 100;
}

float shown_column_width_pixels(double chars, int digit_width) {
    const double d = std::max(digit_width, 1);
    // Written as a negated comparison so that NaN also gives 0.
    if (!(chars > 0)) return 0;
    if (chars < 1) return static_cast<float>(std::round(chars * (d + 5)));
    // Adds the padding back and truncates to 256ths before the shared conversion: 8.43 at digit
    // width 7 becomes 9.140625 stored characters and so 64 pixels again, undoing
    // shown_column_width_chars.
    return stored_width_pixels(std::trunc(((chars * d + 5) / d) * 256) / 256, d);
}

float base_width_to_pixels(double digits, int digit_width) {
    const double d = std::max(digit_width, 1);
    // Rounds up to a multiple of 8 pixels: 8 digits of width 7 plus 5 make 61, which becomes 64.
    return static_cast<float>(std::ceil((std::clamp(digits, 0.0, 255.0) * d + 5) / 8) * 8);
}

void set_row_height(LineInfo& line, double points, bool custom, float default_height) {
    const float px = points > 0 ? row_points_to_pixels(points) : 0.0f;
    // A custom height is stored even when it equals the default or is 0. Any other height is
    // stored only where it differs from the default by more than rounding noise, so ordinary rows
    // keep following the default.
    if (custom) {
        line.size = px;
        line.custom = true;
    } else if (std::fabs(px - default_height) > 0.01f) {
        line.size = px;
    }
}

void place_columns(Sheet& sheet, std::uint32_t first, std::uint32_t last, LineInfo line) {
    // Compares with the sheet's default width, which therefore has to be set before columns are
    // placed.
    const bool sized = line.size && *line.size != sheet.default_col_width;
    // A column that differs from the default in nothing gets no record, which keeps sheet.cols
    // small when a file describes long runs of plain columns.
    if (!line.hidden && !line.collapsed && line.outline == 0 && !line.style && !sized) return;
    // The record is needed for another property, but a default width is removed from it so that
    // the column still follows the sheet's default.
    if (!sized) line.size.reset();
    // The end is limited to the sheet's last column, so an oversized range cannot add columns
    // outside it. An earlier record for the same column is replaced.
    for (std::uint32_t k = first; k <= std::min(last, kLastCol); ++k) sheet.cols[k] = line;
}

}  // namespace kg::sheet::io
