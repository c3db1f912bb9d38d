// Whether a style rule holds for a cell, and the time periods.
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "components/calc/condformat/cf_rules.h"
#include "components/calc/eval/evaluator.h"
#include "components/core/date_serial.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

// One reading of a rule formula's text: the tree (none when the text does
// not parse), its fixed calls still to be put in as constants (the rest
// are, or stay as calls), and the tree as moved to the last cell evaluated
// (of the tree's shape, none after a call was put in).
struct CfFormulaReading {
    std::unique_ptr<Expr> tree;
    // A call that reads no position, with its text (the key of its value
    // in CfFixedValues::by_call).
    struct FixedCall {
        Expr* node;
        std::string text;
    };
    std::vector<FixedCall> calls;
    std::unique_ptr<Expr> moved;
};

// A rule formula of one sheet as the drawings of one book read it: as it
// is written (at the rule's anchor, and a threshold at every cell) and, at
// every other cell, without its leading "=" (as cf_formula_for_cell reads
// it; the same reading unless the text starts with "=="), moved there.
struct CfReadFormula {
    CfFormulaReading as_written;
    CfFormulaReading body;
    bool body_is_written = true;
    // What reading a moved formula costs: its text printed at the anchor.
    std::size_t moved_bytes = 0;
    // A tree whose printed form may not read back as it stands (a trim, "@"
    // or spill printed as a call, or a text near the length limit): each
    // cell prints and reads its moved text, as cf_formula_for_cell gives it.
    bool read_each_cell = false;
};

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

std::vector<CfFormulaReading::FixedCall> fixed_calls_of(const Workbook& workbook, Expr& tree) {
    std::vector<CfFormulaReading::FixedCall> out;
    for (Expr* call : calls_reading_no_position(workbook, tree)) out.push_back({call, expr_to_formula_text(*call)});
    return out;
}

// Puts in place of each of the outermost calls that read no position (in
// the order they stand) its value, from `fixed` or worked out into it
// (alone, it cannot reach the nesting limit: the parser bounds a formula's
// nesting well below it, and such a call holds no name or lambda), and
// takes it off `calls`. A call whose evaluation spent its own budget
// (while the drawing's lasts) or gave an array is kept as having no value,
// and stays to be evaluated with the rest, as before; one the drawing's
// budget cut short keeps nothing, as the rest is cut short too, and it and
// the calls after it stay in `calls`. The calls inside one that stays stay
// with it. True when a call was replaced.
bool put_fixed_values(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                      std::vector<CfFormulaReading::FixedCall>& calls, CfFixedValues& fixed, std::uint64_t& steps_left) {
    bool replaced = false;
    std::size_t settled = 0;
    for (; settled < calls.size(); ++settled) {
        CfFormulaReading::FixedCall& call = calls[settled];
        auto key = std::make_pair(sheet, call.text);
        auto it = fixed.by_call.find(key);
        if (it == fixed.by_call.end()) {
            if (steps_left == 0) break;
            bool spent = false;
            const Value v = evaluate_expr_at(workbook, sheet, row, col, *call.node, steps_left, &spent);
            if (spent && steps_left == 0) break;
            it = fixed.by_call.emplace(std::move(key), spent ? std::nullopt : std::optional<Value>(v)).first;
        }
        if (!it->second) continue;
        if (std::optional<Expr> constant = constant_of(*it->second)) {
            *call.node = std::move(*constant);
            replaced = true;
        }
    }
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(settled));
    return replaced;
}

// A formula text read as evaluate_formula_text_at reads it, at the same
// charge, its fixed calls taken from `fixed`, and evaluated at the cell.
Value evaluate_text_with_fixed_calls(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                     std::uint32_t col, std::string_view text, CfFixedValues& fixed,
                                     std::uint64_t& steps_left) {
    if (!charge_formula_reading(text.size(), steps_left)) return Value::error(CellError::Calc);
    ParseResult<Expr> parsed = parse_formula(text, false);
    if (!parsed.ok()) return Value::error(CellError::Name);
    Expr& tree = parsed.value();
    std::vector<CfFormulaReading::FixedCall> calls = fixed_calls_of(workbook, tree);
    put_fixed_values(workbook, sheet, row, col, calls, fixed, steps_left);
    return evaluate_expr_at(workbook, sheet, row, col, tree, steps_left);
}

void read_into(CfFormulaReading& reading, const Workbook& workbook, std::string_view text) {
    ParseResult<Expr> parsed = parse_formula(text, false);
    if (!parsed.ok()) return;
    reading.tree = std::make_unique<Expr>(std::move(parsed.value()));
    reading.calls = fixed_calls_of(workbook, *reading.tree);
}

CfReadFormula& read_formula(CfFixedValues& fixed, const Workbook& workbook, std::uint32_t sheet,
                            std::string_view text) {
    if (const auto on_sheet = fixed.by_formula.find(sheet); on_sheet != fixed.by_formula.end())
        if (const auto it = on_sheet->second.find(text); it != on_sheet->second.end()) return *it->second;
    // Readings are made again at will: a sheet of more formulas than the
    // bound starts over rather than growing without end.
    if (fixed.formulas_read >= kMaxCfReadFormulas) {
        fixed.by_formula.clear();
        fixed.formulas_read = 0;
    }
    auto read = std::make_shared<CfReadFormula>();
    read_into(read->as_written, workbook, text);
    std::string_view body = text;
    while (!body.empty() && body.front() == '=') body.remove_prefix(1);
    // parse_formula takes off one "=" itself.
    read->body_is_written = text.size() - body.size() <= 1;
    if (!read->body_is_written) read_into(read->body, workbook, body);
    const CfFormulaReading& moved = read->body_is_written ? read->as_written : read->body;
    if (moved.tree) {
        // Printed before any call is put in: the moved text holds them.
        read->moved_bytes = expr_to_formula_text(*moved.tree).size();
        const PrintedFormBound bound = printed_form_bound(*moved.tree);
        read->read_each_cell = bound.function_forms || bound.bytes > kMaxFormulaChars;
    }
    ++fixed.formulas_read;
    auto& slot = fixed.by_formula[sheet][std::string(text)];
    slot = std::move(read);
    return *slot;
}

// The reading's tree, its fixed calls put in, evaluated at (row, col),
// moved there from the anchor by (row_offset, col_offset).
Value evaluate_reading(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                       CfFormulaReading& reading, std::int64_t row_offset, std::int64_t col_offset,
                       CfFixedValues& fixed, std::uint64_t& steps_left) {
    if (!reading.tree) return Value::error(CellError::Name);
    if (!reading.calls.empty() && put_fixed_values(workbook, sheet, row, col, reading.calls, fixed, steps_left))
        reading.moved.reset();
    if (row_offset == 0 && col_offset == 0) return evaluate_expr_at(workbook, sheet, row, col, *reading.tree, steps_left);
    if (!relative_refs_stay_on_sheet(*reading.tree, row_offset, col_offset)) {
        // A reference pushed off the sheet becomes #REF!: a tree of its own.
        const Expr moved = offset_relative_refs(*reading.tree, row_offset, col_offset);
        return evaluate_expr_at(workbook, sheet, row, col, moved, steps_left);
    }
    // Every reference stays on the sheet: the last cell's tree takes this
    // cell's areas, no node made or freed.
    const auto rows = static_cast<std::int32_t>(row_offset), cols = static_cast<std::int32_t>(col_offset);
    if (!reading.moved || !reoffset_relative_refs_wrapping(*reading.tree, *reading.moved, rows, cols)) {
        reading.moved = std::make_unique<Expr>(*reading.tree);
        reoffset_relative_refs_wrapping(*reading.tree, *reading.moved, rows, cols);
    }
    return evaluate_expr_at(workbook, sheet, row, col, *reading.moved, steps_left);
}

}  // namespace

Value cf_evaluate_rule_formula(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                               std::string_view text, CfFixedValues* fixed, std::uint64_t& steps_left) {
    if (fixed == nullptr) return evaluate_formula_text_at(workbook, sheet, row, col, text, steps_left);
    // Read as evaluate_formula_text_at reads it, at the same charge.
    if (!charge_formula_reading(text.size(), steps_left)) return Value::error(CellError::Calc);
    CfReadFormula& read = read_formula(*fixed, workbook, sheet, text);
    return evaluate_reading(workbook, sheet, row, col, read.as_written, 0, 0, *fixed, steps_left);
}

Value cf_evaluate_moved_rule_formula(const Workbook& workbook, std::uint32_t sheet, CellRef anchor, std::uint32_t row,
                                     std::uint32_t col, std::string_view text, CfFixedValues* fixed,
                                     std::uint64_t& steps_left) {
    if (fixed == nullptr || (row == anchor.row && col == anchor.col))
        return cf_evaluate_rule_formula(workbook, sheet, row, col,
                                        cf_formula_for_cell(text, anchor.row, anchor.col, row, col), fixed, steps_left);
    CfReadFormula& read = read_formula(*fixed, workbook, sheet, text);
    if (read.read_each_cell)
        return evaluate_text_with_fixed_calls(workbook, sheet, row, col,
                                              cf_formula_for_cell(text, anchor.row, anchor.col, row, col), *fixed,
                                              steps_left);
    CfFormulaReading& body = read.body_is_written ? read.as_written : read.body;
    // A text whose body does not parse is evaluated as it stands.
    if (!body.tree) return cf_evaluate_rule_formula(workbook, sheet, row, col, text, fixed, steps_left);
    if (!charge_formula_reading(read.moved_bytes, steps_left)) return Value::error(CellError::Calc);
    return evaluate_reading(workbook, sheet, row, col, body, std::int64_t{row} - anchor.row,
                            std::int64_t{col} - anchor.col, *fixed, steps_left);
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
    kept.fixed_values = CfFixedValues{};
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
        const Value v = cf_evaluate_moved_rule_formula(in.workbook, in.sheet, in.anchor, in.row, in.col, text,
                                                       in.fixed, in.steps_left);
        cut = cut || cf_formula_cut(v, in.steps_left);
        return v;
    };
    std::string text;
    // The rule's text in lower case, for the kinds that compare with it.
    const auto needle = [&] {
        std::string out;
        text_of(Value::text(rule.text), out);
        return out;
    };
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
        case CfRuleKind::ContainsText: return text_of(v, text) && text.find(needle()) != std::string::npos;
        case CfRuleKind::NotContainsText: return text_of(v, text) && text.find(needle()) == std::string::npos;
        case CfRuleKind::BeginsWith: return text_of(v, text) && text.starts_with(needle());
        case CfRuleKind::EndsWith: return text_of(v, text) && text.ends_with(needle());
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
