// Rewriting every formula text of a workbook with one tree rewrite, for the
// sheet commands that rename or remove a sheet: cell formulas, defined
// names, chart series texts, sparkline sources, pivot table sources, the
// formulas of conditional formats and validations, and the cell links of
// the form controls kept from a file.
#pragma once

#include <functional>
#include <string_view>

#include "components/model/formula/expr.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// host: the name of the sheet holding the formula ("" for a defined name).
using HostedRewrite = std::function<Expr(std::string_view host, Expr tree)>;

// A cell's formula is replaced only when its printed text changes; texts that
// do not parse stay as they are. Chart series `bubble_sizes` are left alone.
void rewrite_all_formula_texts(Workbook& workbook, const HostedRewrite& rewrite);

// The formulas of a sheet's conditional formats and validations; a text is
// replaced only when the rewrite changes its references.
void rewrite_rule_formulas(Sheet& sheet, const std::function<Expr(Expr)>& rewrite);
// Whether any conditional format or validation has a formula text.
bool has_rule_formulas(const Sheet& sheet);

}  // namespace kg::sheet
