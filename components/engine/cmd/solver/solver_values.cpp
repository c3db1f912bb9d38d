/*
 * Converts in both directions between cells and the solver: cell values become doubles, and
 * references, constraints and results become text and report rows. The two value readers share one
 * conversion in which NaN marks a cell that holds no number; the start values replace it with 0,
 * while the report values carry it on until the row builder shows it as an error cell. The
 * reference functions work on text alone and drop whatever they can't parse. Nothing here keeps
 * state or changes the sheet.
 */
#include "components/engine/cmd/solver/solver_values.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Negative zero compares equal to 0.0, so the conditional swaps it for plain 0 and a report never
// shows "-0".
Value solver_values_report_number(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Value);
    return Value::number(x == 0.0 ? 0.0 : x);
}

// A range of one cell is written once, "$B$2" and not "$B$2:$B$2".
std::string solver_values_absolute(const RangeRef& range) {
    std::string text = cell_to_absolute_a1(range.start.row, range.start.col);
    if (range.start != range.end) text += ":" + cell_to_absolute_a1(range.end.row, range.end.col);
    return text;
}

}  // namespace

double solver_value_to_number(const Value& value) {
    if (value.is_number()) return value.as_number();
    if (value.is_bool()) return value.as_bool() ? 1.0 : 0.0;
    if (value.is_empty()) return 0.0;
    return std::nan("");
}

std::vector<double> solver_start_values(const Sheet& sheet, std::span<const CellRef> cells) {
    std::vector<double> out;
    out.reserve(cells.size());
    for (const CellRef& c : cells) {
        const double x = solver_value_to_number(cell_value_at(sheet, c.row, c.col));
        // A variable cell holding text reads as NaN and would spoil the arithmetic of the first
        // trial, so it starts at 0.
        out.push_back(std::isfinite(x) ? x : 0.0);
    }
    return out;
}

std::vector<double> solver_report_values(const Sheet& sheet, std::span<const CellRef> cells) {
    std::vector<double> out;
    out.reserve(cells.size());
    for (const CellRef& c : cells) out.push_back(solver_value_to_number(cell_value_at(sheet, c.row, c.col)));
    return out;
}

// Int and Bin ignore rhs, so callers may pass anything there. A relation outside the enum falls
// through to the left side alone.
std::string solver_constraint_text(std::string_view lhs, ConstraintRelation relation, std::string_view rhs) {
    switch (relation) {
    case ConstraintRelation::Int: return std::string(lhs) + " int";
    case ConstraintRelation::Bin: return std::string(lhs) + " bin";
    case ConstraintRelation::Le: return std::string(lhs) + " <= " + std::string(rhs);
    case ConstraintRelation::Eq: return std::string(lhs) + " = " + std::string(rhs);
    case ConstraintRelation::Ge: return std::string(lhs) + " >= " + std::string(rhs);
    }
    return std::string(lhs);
}

std::string reference_without_dollars(std::string_view text) {
    const auto address = split_sheet_qualified_ref(text).second;
    std::string out;
    for (char c : address) {
        if (c != '$') out += c;
    }
    return out;
}

std::vector<std::string> absolute_model_references(std::string_view text, std::string_view sheet_name) {
    const std::string prefix = quote_sheet_name_for_ref(sheet_name) + "!";
    std::vector<std::string> out;
    for (std::string_view item : kg::split_at(text, ',')) {
        item = trim_unicode_space(item);
        if (item.empty()) continue;
        // The last "!" ends the sheet part, so a quoted name that itself contains one is still cut
        // off whole: "'a!b'!B2" leaves "B2".
        const std::size_t bang = item.rfind('!');
        if (bang != std::string_view::npos) item = item.substr(bang + 1);
        const auto range = parse_range_ref(trim_unicode_space(item));
        if (range) out.push_back(prefix + solver_values_absolute(*range));
    }
    return out;
}

std::vector<std::vector<Value>> answer_report_variable_rows(std::span<const CellRef> variables,
                                                            std::span<const std::string> labels,
                                                            std::span<const double> original,
                                                            std::span<const double> final_values,
                                                            std::span<const std::uint8_t> kinds,
                                                            std::span<const SolverConstraint> constraints) {
    std::vector<std::vector<Value>> rows;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const CellRef v = variables[i];
        // A Bin constraint counts when its left side lists this very cell. It is tested apart from
        // the integer flag because "Binary" wins over "Integer" below.
        const bool binary = std::any_of(constraints.begin(), constraints.end(), [&](const SolverConstraint& c) {
            return c.relation == ConstraintRelation::Bin && std::find(c.lhs.begin(), c.lhs.end(), v) != c.lhs.end();
        });
        const bool integer = i < kinds.size() && kinds[i] == 1;
        // The spans may be shorter than the variables: a missing label becomes empty text, and a
        // missing number goes in as NAN, which turns into #VALUE!.
        rows.push_back({Value::text(cell_to_absolute_a1(v.row, v.col)), Value::text(i < labels.size() ? labels[i] : std::string()),
                        solver_values_report_number(i < original.size() ? original[i] : NAN),
                        solver_values_report_number(i < final_values.size() ? final_values[i] : NAN),
                        Value::text(binary ? "Binary" : integer ? "Integer" : "Contin")});
    }
    return rows;
}

}  // namespace kg::sheet
