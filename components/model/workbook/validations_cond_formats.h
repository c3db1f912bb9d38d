// Rules a sheet attaches to ranges: conditional formats (what a cell looks
// like under a condition) and data validations (what may be typed in).
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

enum class CfOperator : std::uint8_t {
    Between, NotBetween, Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual,
};

// A threshold of a colour scale, data bar or icon set.
struct CfValue {
    enum class Kind : std::uint8_t { Min, Max, Number, Percent, Percentile, Formula };
    Kind kind = Kind::Min;
    double number = 0;    // Number, Percent, Percentile
    std::string formula;  // Formula
    friend bool operator==(const CfValue&, const CfValue&) = default;
};

enum class CfRuleKind : std::uint8_t {
    CellIs, Expression, ContainsText, NotContainsText, BeginsWith, EndsWith,
    Blanks, NoBlanks, Errors, NoErrors, Duplicate, Unique,
    Top10, AboveAverage, TimePeriod, ColorScale, DataBar, IconSet,
};

// One rule. Only the fields of its kind are meaningful:
//   CellIs                      op, a, b, style
//   Expression                  formula, style
//   ContainsText .. EndsWith    text, style
//   Blanks .. Unique            style
//   Top10                       bottom, percent, rank, style
//   AboveAverage                below, equal, std_dev, style
//   TimePeriod                  period, style
//   ColorScale                  stops
//   DataBar                     min, max, color, gradient, show_value
//   IconSet                     set, thresholds, reverse, show_value
struct CfRule {
    CfRuleKind kind = CfRuleKind::Expression;
    CfOperator op = CfOperator::Between;
    std::string a;
    std::optional<std::string> b;
    std::string formula;
    std::string text;
    bool bottom = false;
    bool percent = false;
    std::uint32_t rank = 10;
    bool below = false;
    bool equal = false;
    std::uint8_t std_dev = 0;
    std::string period;
    std::vector<std::pair<CfValue, Color>> stops;
    CfValue min, max;
    Color color;
    bool gradient = true;
    bool show_value = true;
    std::string set;
    std::vector<CfValue> thresholds;
    bool reverse = false;
    Style style;  // applied whole when the rule holds
    // A data bar's Excel 2010 settings beyond its gradient, as its file gave
    // them and written back with it (the window and the page draw the bar
    // without them): the attributes of its extension (bar lengths, border,
    // negative bars, axis position, direction) and its colour elements
    // (border, negative fill and border, axis) as markup, and whether its
    // thresholds were the automatic minimum and maximum.
    std::string x14_attributes;
    std::string x14_colors;
    bool x14_auto_min = false;
    bool x14_auto_max = false;
    friend bool operator==(const CfRule&, const CfRule&) = default;
};

// Every formula text of a rule: an expression's formula, a comparison's
// operands and the thresholds given by formulas (a colour scale's stops, a
// data bar's ends, an icon set's thresholds). Whatever reads or rewrites a
// rule's formulas walks them here, so that none is left behind. `Rule` is
// CfRule or const CfRule; `visit` takes the text.
template <class Rule, class Visit>
void for_each_rule_formula(Rule& rule, Visit&& visit) {
    visit(rule.formula);
    visit(rule.a);
    if (rule.b) visit(*rule.b);
    const auto threshold = [&](auto& value) {
        if (value.kind == CfValue::Kind::Formula) visit(value.formula);
    };
    threshold(rule.min);
    threshold(rule.max);
    for (auto& value : rule.thresholds) threshold(value);
    for (auto& stop : rule.stops) threshold(stop.first);
}

struct CondFormat {
    std::vector<RangeRef> ranges;
    CfRule rule;
    std::uint32_t priority = 0;
    bool stop_if_true = false;
};

enum class ValidationKind : std::uint8_t { Any, Whole, Decimal, List, Date, Time, TextLength, Custom };
enum class ValidationErrorStyle : std::uint8_t { Stop, Warning, Information };

// A literal list whose items hold commas, as a package keeps it beside a
// validation's first formula: the items between commas, one that holds a
// comma of its own between double quotes (`"x, y",z`). The first formula
// splits at every comma and cannot say that, so the package writer writes
// this list back beside it while the formula is still `f1`, the one it was
// read with; an edited formula drops it.
struct QuotedValidationList {
    std::string items;
    std::string f1;
    friend bool operator==(const QuotedValidationList&, const QuotedValidationList&) = default;
};

struct Validation {
    std::vector<RangeRef> ranges;
    ValidationKind kind = ValidationKind::Any;
    CfOperator op = CfOperator::Between;
    std::string f1;
    std::optional<std::string> f2;
    bool allow_blank = true;
    bool in_cell_dropdown = true;
    std::string input_title, input_message;
    bool show_input = true;
    std::string error_title, error_message;
    ValidationErrorStyle error_style = ValidationErrorStyle::Stop;
    bool show_error = true;
    std::optional<QuotedValidationList> quoted_list;
};

}  // namespace kg::sheet
