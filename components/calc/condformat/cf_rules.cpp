// Whether a style rule holds for a cell, and the time periods.
#include <cmath>

#include "components/calc/condformat/cf_rules.h"
#include "components/calc/eval/evaluator.h"
#include "components/core/date_serial.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"

namespace kg::sheet {

namespace {

bool text_of(const Value& v, std::string& out) {
    out = cf_lower_display_text(v);
    return true;
}

// A value a constant node of a tree gives as it stands (a number, text,
// truth value or error); none for an array or an empty value.
std::optional<Expr> constant_of(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number: return Expr::number(v.as_number());
        case ValueKind::Text: return Expr{Expr::Node(std::in_place_type<SharedText>, v.shared_text())};
        case ValueKind::Bool: return Expr::boolean(v.as_bool());
        case ValueKind::Error: return Expr::error(v.as_error());
        default: return std::nullopt;
    }
}

// Puts in place of each outermost call of the tree that reads no position
// its value, from `fixed` or worked out into it (alone, it cannot reach the
// nesting limit: the parser bounds a formula's nesting well below it, and
// such a call holds no name or lambda). A call whose evaluation spent its
// own budget (while the drawing's lasts) or gave an array is kept as
// having no value, and stays to be evaluated with the rest, as before; one
// the drawing's budget cut short keeps nothing, as the rest is cut short
// too. The calls inside one that stays stay with it.
void put_fixed_values(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col, Expr& tree,
                      CfFixedValues& fixed, std::uint64_t& steps_left) {
    for (Expr* call : calls_reading_no_position(workbook, tree)) {
        auto key = std::make_pair(sheet, expr_to_formula_text(*call));
        auto it = fixed.by_call.find(key);
        if (it == fixed.by_call.end()) {
            if (steps_left == 0) return;
            bool spent = false;
            const Value v = evaluate_expr_at(workbook, sheet, row, col, *call, steps_left, &spent);
            if (spent && steps_left == 0) return;
            it = fixed.by_call.emplace(std::move(key), spent ? std::nullopt : std::optional<Value>(v)).first;
        }
        if (!it->second) continue;
        if (std::optional<Expr> constant = constant_of(*it->second)) *call = std::move(*constant);
    }
}

}  // namespace

Value cf_evaluate_rule_formula(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                               std::string_view text, CfFixedValues* fixed, std::uint64_t& steps_left) {
    if (fixed == nullptr) return evaluate_formula_text_at(workbook, sheet, row, col, text, steps_left);
    // Read as evaluate_formula_text_at reads it, at the same charge.
    if (!charge_formula_reading(text, steps_left)) return Value::error(CellError::Calc);
    ParseResult<Expr> parsed = parse_formula(text, false);
    if (!parsed.ok()) return Value::error(CellError::Name);
    Expr& tree = parsed.value();
    put_fixed_values(workbook, sheet, row, col, tree, *fixed, steps_left);
    return evaluate_expr_at(workbook, sheet, row, col, tree, steps_left);
}

CfFixedValues& cf_fixed_values(CfStatsCache& cache, const Workbook& workbook) {
    if (cache.fixed_from == 0) {
        // Once a drawing: the view's values serve while it shows this book.
        const bool kept = cache.kept != nullptr && cache.kept->values_book.lock().get() == &workbook;
        cache.fixed_from = kept ? 2 : 1;
    }
    return cache.fixed_from == 2 ? cache.kept->fixed_values : cache.fixed_values;
}

void cf_keep_values_for(CfCoverCache& kept, const std::shared_ptr<const Workbook>& book) {
    if (!kept.values_book.owner_before(book) && !book.owner_before(kept.values_book) && !kept.values_book.expired())
        return;
    kept.values_book = book;
    kept.fixed_values.by_call.clear();
}

bool date_in_month_offset(std::int32_t today_year, std::int32_t today_month, const std::optional<DateParts>& cell,
                          std::int32_t offset) {
    if (!cell) return false;
    const std::int64_t m = std::int64_t{today_month} - 1 + offset;
    const std::int64_t year_shift = m >= 0 ? m / 12 : -((-m + 11) / 12);
    const std::int64_t target_year = std::int64_t{today_year} + year_shift;
    const std::int64_t target_month = m - year_shift * 12 + 1;
    return cell->year == target_year && cell->month == target_month;
}

bool cf_time_period_holds(std::string_view period, double v, double now, DateSystem system) {
    const double today = std::floor(now);
    const double d = std::floor(v);
    const DateParts parts = date_parts_from_serial(system, today);
    const double sunday = today - (parts.valid ? parts.weekday : 0);
    if (period == "today") return d == today;
    if (period == "yesterday") return d == today - 1;
    if (period == "tomorrow") return d == today + 1;
    if (period == "last7Days") return today - 7 < d && d <= today;
    if (period == "lastWeek") return sunday - 7 <= d && d < sunday;
    if (period == "thisWeek") return sunday <= d && d < sunday + 7;
    if (period == "nextWeek") return sunday + 7 <= d && d < sunday + 14;
    if (!parts.valid) return false;
    const auto in_month = [&](std::int32_t offset) {
        const DateParts cell = date_parts_from_serial(system, d);
        return date_in_month_offset(parts.year, parts.month, cell.valid ? std::optional<DateParts>(cell) : std::nullopt,
                                    offset);
    };
    if (period == "lastMonth") return in_month(-1);
    if (period == "thisMonth") return in_month(0);
    if (period == "nextMonth") return in_month(1);
    return false;
}

bool cf_style_rule_holds(const CfRuleInput& in) {
    const CfRule& rule = in.format.rule;
    const Value& v = in.value;
    // A formula the drawing's budget cut short leaves the rule not holding.
    bool cut = false;
    const auto evaluate = [&](const std::string& text) {
        // Once the budget is spent the formula is not even moved to the cell.
        if (in.steps_left == 0) {
            cut = true;
            return Value::error(CellError::Calc);
        }
        const Value v = cf_evaluate_rule_formula(in.workbook, in.sheet, in.row, in.col,
                                                 cf_formula_for_cell(text, in.anchor.row, in.anchor.col, in.row, in.col),
                                                 in.fixed, in.steps_left);
        cut = cut || cf_formula_cut(v, in.steps_left);
        return v;
    };
    std::string text;
    const std::string needle = [&] {
        std::string out;
        text_of(Value::text(rule.text), out);
        return out;
    }();
    switch (rule.kind) {
        case CfRuleKind::CellIs: {
            if (v.is_error()) return false;
            const Value a = evaluate(rule.a);
            const Value b = rule.b ? evaluate(*rule.b) : Value();
            if (cut) return false;
            const Ordering va = compare_values(v, a);
            switch (rule.op) {
                case CfOperator::Equal: return va == Ordering::Equal;
                case CfOperator::NotEqual: return va != Ordering::Equal;
                case CfOperator::Greater: return va == Ordering::Greater;
                case CfOperator::Less: return va == Ordering::Less;
                case CfOperator::GreaterOrEqual: return va != Ordering::Less;
                case CfOperator::LessOrEqual: return va != Ordering::Greater;
                case CfOperator::Between:
                case CfOperator::NotBetween: {
                    const bool swap = compare_values(a, b) == Ordering::Greater;
                    const Value& lo = swap ? b : a;
                    const Value& hi = swap ? a : b;
                    const bool inside =
                        compare_values(v, lo) != Ordering::Less && compare_values(v, hi) != Ordering::Greater;
                    return rule.op == CfOperator::Between ? inside : !inside;
                }
            }
            return false;
        }
        case CfRuleKind::Expression: {
            const auto b = value_to_bool(evaluate(rule.formula));
            return !cut && b.ok() && b.value();
        }
        case CfRuleKind::ContainsText: return text_of(v, text) && text.find(needle) != std::string::npos;
        case CfRuleKind::NotContainsText: return text_of(v, text) && text.find(needle) == std::string::npos;
        case CfRuleKind::BeginsWith: return text_of(v, text) && text.starts_with(needle);
        case CfRuleKind::EndsWith: return text_of(v, text) && text.ends_with(needle);
        case CfRuleKind::Blanks: return v.is_empty() || trim_unicode_space(value_display_text(v)).empty();
        case CfRuleKind::NoBlanks: return !v.is_empty() && !trim_unicode_space(value_display_text(v)).empty();
        case CfRuleKind::Errors: return v.is_error();
        case CfRuleKind::NoErrors: return !v.is_error();
        case CfRuleKind::Duplicate:
        case CfRuleKind::Unique: {
            if (v.is_empty()) return false;
            const auto it = in.stats.text_counts.find(cf_lower_display_text(v));
            const std::uint64_t n = it == in.stats.text_counts.end() ? 0 : it->second;
            return rule.kind == CfRuleKind::Duplicate ? n > 1 : n == 1;
        }
        case CfRuleKind::Top10: {
            if (!v.is_number() || in.stats.count == 0) return false;
            const double edge = cf_ranked_number(in.stats, cf_top10_position(rule, in.stats.count));
            return rule.bottom ? v.as_number() <= edge : v.as_number() >= edge;
        }
        case CfRuleKind::AboveAverage: {
            if (!v.is_number()) return false;
            const double spread = (rule.below ? -1.0 : 1.0) * rule.std_dev * in.stats.std_dev;
            const double t = in.stats.mean + spread;
            const double x = v.as_number();
            if (rule.equal && x == t) return true;
            return rule.below ? x < t : x > t;
        }
        case CfRuleKind::TimePeriod:
            return v.is_number() && cf_time_period_holds(rule.period, v.as_number(), in.now, in.workbook.date_system);
        case CfRuleKind::ColorScale:
        case CfRuleKind::DataBar:
        case CfRuleKind::IconSet: return false;
    }
    return false;
}

}  // namespace kg::sheet
