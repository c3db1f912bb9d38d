// The small readings and texts of the solver commands: cell values as the
// solver's numbers, constraint texts, reference texts of the saved model and
// the Variable Cells rows of the Answer Report.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/value.h"
#include "components/engine/cmd/solver/solver_model.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// A number unchanged, a boolean 1 or 0, empty 0; text, errors and arrays NaN.
double solver_value_to_number(const Value& value);
// The variable cells' values the solver starts from: as above, with NaN and
// other non-finite numbers made 0.
std::vector<double> solver_start_values(const Sheet& sheet, std::span<const CellRef> cells);
// The values the reports read: solver_value_to_number of each cell.
std::vector<double> solver_report_values(const Sheet& sheet, std::span<const CellRef> cells);

// "B2:B4 <= 10", "B2:B4 = C1", "B2 >= 0"; "B2:B4 int" and "B2:B4 bin"
// without their right-hand text.
std::string solver_constraint_text(std::string_view lhs, ConstraintRelation relation, std::string_view rhs);
// The `name` of each named item (the report sheets of a run), in list order.
template <class Named>
std::vector<std::string> solver_variable_names(std::span<const Named> items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const Named& item : items) names.push_back(item.name);
    return names;
}

// "Sheet1!$B$2" reads as "B2": the sheet part dropped, every "$" removed.
std::string reference_without_dollars(std::string_view text);
// The pieces of a comma-separated reference list, each trimmed, written as
// absolute references qualified by the sheet (quoted where a reference
// needs it): "B2, ,C3:D4" gives Sheet1!$B$2 and Sheet1!$C$3:$D$4. A sheet
// part of a piece is replaced; empty pieces and pieces that are no range are
// left out.
std::vector<std::string> absolute_model_references(std::string_view text, std::string_view sheet_name);

// The Variable Cells rows of the Answer Report, one per variable: its
// absolute address, its label, the original and the final value (a number,
// -0 as 0; #VALUE! when not finite or missing) and "Binary" (a "bin"
// constraint covers exactly the cell), "Integer" (its integer flag) or
// "Contin".
std::vector<std::vector<Value>> answer_report_variable_rows(std::span<const CellRef> variables,
                                                            std::span<const std::string> labels,
                                                            std::span<const double> original,
                                                            std::span<const double> final_values,
                                                            std::span<const std::uint8_t> kinds,
                                                            std::span<const SolverConstraint> constraints);

}  // namespace kg::sheet
