// The formulas module's command routines, named in its catalog rows.
#pragma once

#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;

// A defined name formulas.createFromSelection proposes: the name and the
// reference text of the cells it stands for.
struct NameCandidate {
    std::string name;
    std::string reference;
    friend bool operator==(const NameCandidate&, const NameCandidate&) = default;
};

// (to create, already defined), each in input order: with `replace`, or
// when the workbook has no names, every candidate is to be created;
// otherwise a candidate whose name a workbook-level name already has
// (ASCII case ignored; sheet-level names do not count) is already defined.
std::pair<std::vector<NameCandidate>, std::vector<NameCandidate>> split_new_defined_names(
    std::vector<NameCandidate> candidates, bool replace, const Workbook& workbook);
// The candidates' names, in order.
std::vector<std::string> candidate_names_only(std::vector<NameCandidate> candidates);

// The function catalogue entries (JSON objects) that pass, in order: the
// category text, when given, equals the entry's "category" text after
// ASCII lower-casing; the search text, when given, is held by its "name"
// or else its "description" text lower-cased so. Both texts come already
// lower-cased; a member that is not a string fails its test.
std::vector<kg::Json> filter_function_list(std::vector<kg::Json> entries, const std::optional<std::string>& category,
                                           const std::optional<std::string>& search);

// The rows of formulas.nameManager: each name not hidden, in order, as
// {"name", "refersTo": "=" + formula, "scope": the sheet's name or
// "Workbook" (also for a sheet index out of range), "value": the formula
// evaluated at A1 of its sheet (of `active_sheet` for a workbook name),
// "comment"}.
kg::Json name_manager_rows_json(const Workbook& workbook, std::uint32_t active_sheet);

// One AutoSum total: its cell and its formula text.
struct AutoSumFormula {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::string formula;
    friend bool operator==(const AutoSumFormula&, const AutoSumFormula&) = default;
};
// The totals of a selection of several columns: for each column from first
// to last, in `total_row`, "=" function "(" the column's cells from row
// min(a, b) to max(a, b) ")"; one row gives a one-cell reference (=SUM(B5)).
std::vector<AutoSumFormula> autosum_column_formulas(std::string_view function, std::uint32_t first_col,
                                                    std::uint32_t last_col, std::uint32_t row_a, std::uint32_t row_b,
                                                    std::uint32_t total_row);

// Defined names (names.cpp).
CmdResult cmd_formulas_define_name(Engine& engine, kg::Json args);
CmdResult cmd_formulas_delete_name(Engine& engine, kg::Json args);
CmdResult cmd_formulas_name_manager(Engine& engine, kg::Json args);
CmdResult cmd_formulas_create_from_selection(Engine& engine, kg::Json args);

// Function library (function_library.cpp).
CmdResult cmd_formulas_functions(Engine& engine, kg::Json args);
CmdResult cmd_formulas_insert_function(Engine& engine, kg::Json args);
CmdResult cmd_formulas_auto_sum(Engine& engine, kg::Json args);

// Formula auditing (auditing.cpp).
CmdResult cmd_formulas_trace_precedents(Engine& engine, kg::Json args);
CmdResult cmd_formulas_trace_dependents(Engine& engine, kg::Json args);
CmdResult cmd_formulas_remove_arrows(Engine& engine, kg::Json args);
CmdResult cmd_formulas_show_formulas(Engine& engine, kg::Json args);
CmdResult cmd_formulas_error_checking(Engine& engine, kg::Json args);
CmdResult cmd_formulas_evaluate_formula(Engine& engine, kg::Json args);
CmdResult cmd_formulas_evaluate(Engine& engine, kg::Json args);

// Calculation (calculation.cpp).
CmdResult cmd_formulas_calculate_now(Engine& engine, kg::Json args);
CmdResult cmd_formulas_calculation_options(Engine& engine, kg::Json args);

}  // namespace kg::sheet
