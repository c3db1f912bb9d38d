#include "components/engine/cmd/support/data/validation_check.h"

#include <algorithm>
#include <cmath>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/calc/eval/evaluator.h"
#include "components/core/cell_input.h"
#include "components/engine/cmd/support/cells/validation_cells.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/model/formula/expr.h"
#include "components/model/formula/parser.h"
#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kDefaultRejection = "This value doesn't match the data validation restrictions defined for this cell.";

CellRef anchor_of(const Validation& rule, CellRef cell) {
    return rule.ranges.empty() ? cell : rule.ranges.front().start;
}

std::optional<double> bound_value(const Workbook& eval, std::uint32_t sheet, CellRef anchor, CellRef cell,
                                  std::string_view formula) {
    const std::string text = shift_formula_text(formula, anchor.row, anchor.col, cell.row, cell.col);
    const Value v = value_to_scalar(evaluate_formula_text_at(eval, sheet, cell.row, cell.col, text));
    const ValueOr<double> n = value_to_number(v, eval.date_system);
    if (!n.ok()) return std::nullopt;
    return n.value();
}

bool is_reference_text(std::string_view text) {
    if (text.find('!') != std::string_view::npos) return true;
    ParseResult<Expr> parsed = parse_formula(std::string(text), false);
    if (!parsed.ok()) return false;
    return std::holds_alternative<Reference>(parsed->node) || std::holds_alternative<ExprName>(parsed->node);
}

}  // namespace

bool compare_with_operator(CfOperator op, double x, std::optional<double> b1, std::optional<double> b2) {
    if (!b1) return false;
    switch (op) {
        case CfOperator::Between:
            return b2 && std::min(*b1, *b2) <= x && x <= std::max(*b1, *b2);
        case CfOperator::NotBetween:
            return b2 && (x < std::min(*b1, *b2) || x > std::max(*b1, *b2));
        case CfOperator::Equal: return x == *b1;
        case CfOperator::NotEqual: return x != *b1;
        case CfOperator::Greater: return x > *b1;
        case CfOperator::Less: return x < *b1;
        case CfOperator::GreaterOrEqual: return x >= *b1;
        case CfOperator::LessOrEqual: return x <= *b1;
    }
    return false;
}

std::vector<Value> validation_rule_list_items(const Workbook& workbook, std::uint32_t sheet, const Validation& rule) {
    const std::string_view source = kg::trim_unicode_space(rule.f1);
    std::vector<Value> out;
    if (!source.empty() && source.front() != '"' && is_reference_text(source)) {
        const CellRef at = rule.ranges.empty() ? CellRef{0, 0} : rule.ranges.front().start;
        Value v = evaluate_formula_text_at(workbook, sheet, at.row, at.col, source);
        if (v.is_array()) {
            for (const Value& e : v.as_array().data) {
                if (!e.is_empty()) out.push_back(e);
            }
        } else if (v.is_number() || v.is_text() || v.is_bool()) {
            out.push_back(std::move(v));
        }
        return out;
    }
    std::string_view literal = source;
    while (!literal.empty() && literal.front() == '"') literal.remove_prefix(1);
    while (!literal.empty() && literal.back() == '"') literal.remove_suffix(1);
    for (std::string& item : validation_list_items(literal)) out.push_back(Value::text(std::move(item)));
    return out;
}

namespace {

bool list_entry_matches(const Value& entry, const Value& value, DateSystem date_system) {
    if (value.is_number()) {
        if (entry.is_number()) return entry.as_number() == value.as_number();
        if (!entry.is_text()) return false;
        const std::optional<double> read = parse_cell_number_text(entry.as_text(), date_system);
        return read && *read == value.as_number();
    }
    if (value.is_bool()) {
        if (entry.is_bool()) return entry.as_bool() == value.as_bool();
        return entry.is_text() && ascii_iequals(entry.as_text(), value.as_bool() ? "TRUE" : "FALSE");
    }
    if (value.is_text()) return entry.is_text() && ascii_iequals(entry.as_text(), value.as_text());
    return false;
}

}  // namespace

std::optional<std::size_t> validation_list_match(std::span<const Value> items, const Value& value,
                                                 DateSystem date_system) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (list_entry_matches(items[i], value, date_system)) return i;
    }
    return std::nullopt;
}

std::optional<ValidationRejection> check_validation(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                    std::uint32_t col, std::string_view input) {
    if (sheet >= workbook.sheet_count()) return std::nullopt;
    return check_validation_rule(workbook, sheet, row, col, input,
                                 validation_at(workbook.sheet(sheet).validations, CellRef{row, col}));
}

std::optional<ValidationRejection> check_validation_rule(const Workbook& workbook, std::uint32_t sheet,
                                                         std::uint32_t row, std::uint32_t col, std::string_view input,
                                                         const Validation* rule) {
    if (sheet >= workbook.sheet_count()) return std::nullopt;
    const Sheet& s = workbook.sheet(sheet);
    const CellRef cell{row, col};
    if (rule == nullptr || rule->kind == ValidationKind::Any || !rule->show_error) return std::nullopt;
    if (input.empty() && rule->allow_blank) return std::nullopt;
    const Value candidate = parse_cell_input(input, workbook.date_system).value;
    const CellRef anchor = anchor_of(*rule, cell);
    std::optional<Workbook> copy;
    if (!values_equal(cell_value_at(s, row, col), candidate)) {
        copy = workbook;
        Sheet& w = *copy->sheet_mut(sheet);
        Cell c;
        c.value = candidate;
        c.style = effective_style_id(w, row, col);
        set_cell_at(w, row, col, std::move(c));
    }
    const Workbook& eval = copy ? *copy : workbook;
    bool pass = false;
    switch (rule->kind) {
        case ValidationKind::List: {
            const auto items = validation_rule_list_items(eval, sheet, *rule);
            pass = validation_list_match(items, candidate, workbook.date_system).has_value();
            break;
        }
        case ValidationKind::Custom: {
            const std::string text = shift_formula_text(rule->f1, anchor.row, anchor.col, row, col);
            const ValueOr<bool> truth = value_to_bool(value_to_scalar(evaluate_formula_text_at(eval, sheet, row, col, text)));
            pass = truth.ok() && truth.value();
            break;
        }
        default: {
            double x = 0;
            if (rule->kind == ValidationKind::TextLength) {
                x = static_cast<double>(kg::count_scalars(input));
            } else {
                if (!candidate.is_number()) break;
                x = candidate.as_number();
                if (rule->kind == ValidationKind::Whole && x != std::trunc(x)) break;
            }
            const auto b1 = bound_value(eval, sheet, anchor, cell, rule->f1);
            const auto b2 = rule->f2 ? bound_value(eval, sheet, anchor, cell, *rule->f2) : std::nullopt;
            pass = compare_with_operator(rule->op, x, b1, b2);
        }
    }
    if (pass) return std::nullopt;
    return ValidationRejection{*rule, rule->error_message.empty() ? std::string(kDefaultRejection) : rule->error_message};
}

}  // namespace kg::sheet
