// Rewriting every formula text of a workbook with one tree rewrite, for
// renamed and removed sheets (the sheet commands, and a file's sheet names
// the model cannot hold): cell formulas, defined names, chart series texts,
// sparkline sources, pivot table sources, the formulas of conditional
// formats and validations, and the cell links of the form controls kept
// from a file.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "components/model/formula/expr.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// host: the name of the sheet holding the formula ("" for a defined name).
using HostedRewrite = std::function<Expr(std::string_view host, Expr tree)>;

// A cell's formula is replaced only when its printed text changes; texts that
// do not parse stay as they are. Chart series `bubble_sizes` are left alone.
void rewrite_all_formula_texts(Workbook& workbook, const HostedRewrite& rewrite);
// One sheet's formula texts with a rewrite of its own: its cells' formulas
// (replaced only when their text changes) and its objects' (below); for a
// sheet not yet in a workbook, such as a copy being made.
void rewrite_sheet_formula_texts(Sheet& sheet, const std::function<Expr(Expr)>& rewrite);
// The same for every formula text but the cells': for a caller that
// rewrites the cells its own way.
void rewrite_formula_texts_beside_cells(Workbook& workbook, const HostedRewrite& rewrite);

// The formulas of a sheet's conditional formats (their thresholds too),
// validations and tables' calculated columns; a text is replaced only when
// the rewrite changes its references.
void rewrite_rule_formulas(Sheet& sheet, const std::function<Expr(Expr)>& rewrite);
// Whether any conditional format, validation or calculated column has a
// formula text.
bool has_rule_formulas(const Sheet& sheet);
// The formula texts of a sheet's objects: chart series (not `bubble_sizes`),
// sparkline sources, pivot table sources and the rules' formulas; whether it
// has any.
void rewrite_object_formulas(Sheet& sheet, const std::function<Expr(Expr)>& rewrite);
bool has_object_formulas(const Sheet& sheet);

// Every reference to the renamed sheets, and the sheet part of a chart's
// pivot table binding ("Sheet!PivotTable1"), follows them (all at once:
// one sheet's new name may be another's old one). The sheets' own names are
// the caller's to set.
void rename_sheet_references(Workbook& workbook, std::span<const SheetRename> renames);

}  // namespace kg::sheet::io
