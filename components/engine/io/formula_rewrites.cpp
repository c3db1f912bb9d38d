#include "components/engine/io/formula_rewrites.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "components/engine/io/xlsx/kept_controls.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::io {
namespace {

std::string rewrite_if_changed(const std::string& text, const std::function<Expr(Expr)>& rewrite) {
    if (text.empty()) return text;
    const std::string same = rewrite_formula_text(text, [](Expr tree) { return tree; });
    std::string next = rewrite_formula_text(text, rewrite);
    return next == same ? text : next;
}

}  // namespace

bool has_rule_formulas(const Sheet& sheet) {
    return !sheet.cond_formats.empty() || !sheet.validations.empty() ||
           std::any_of(sheet.tables.begin(), sheet.tables.end(), [](const Table& table) {
               return std::any_of(table.columns.begin(), table.columns.end(),
                                  [](const TableColumn& column) { return column.formula.has_value(); });
           });
}

bool has_object_formulas(const Sheet& sheet) {
    return !sheet.charts.empty() || !sheet.sparklines.empty() || !sheet.pivots.empty() || has_rule_formulas(sheet);
}

void rewrite_object_formulas(Sheet& sheet, const std::function<Expr(Expr)>& rewrite) {
    auto text = [&](const std::string& t) { return rewrite_formula_text(t, rewrite); };
    for (Chart& chart : sheet.charts) {
        for (Series& series : chart.series) {
            series.values = text(series.values);
            if (series.categories) series.categories = text(*series.categories);
            if (series.name) series.name = text(*series.name);
        }
    }
    for (Sparkline& sparkline : sheet.sparklines) sparkline.source = text(sparkline.source);
    for (PivotTable& pivot : sheet.pivots) pivot.source = text(pivot.source);
    rewrite_rule_formulas(sheet, rewrite);
}

void rewrite_rule_formulas(Sheet& sheet, const std::function<Expr(Expr)>& rewrite) {
    for (CondFormat& cf : sheet.cond_formats)
        for_each_rule_formula(cf.rule, [&](std::string& text) { text = rewrite_if_changed(text, rewrite); });
    for (Validation& v : sheet.validations) {
        v.f1 = rewrite_if_changed(v.f1, rewrite);
        if (v.f2) v.f2 = rewrite_if_changed(*v.f2, rewrite);
    }
    // A table's calculated columns read cells beside their structured names.
    for (Table& table : sheet.tables)
        for (TableColumn& column : table.columns)
            if (column.formula) column.formula = rewrite_if_changed(*column.formula, rewrite);
}

namespace {

// The sheet's cells whose formula text the rewrite changes, with their new
// formulas (array ranges kept).
std::vector<std::pair<CellRef, SharedFormula>> rewritten_cell_formulas(const Sheet& sheet,
                                                                      const std::function<Expr(Expr)>& rewrite) {
    std::vector<std::pair<CellRef, SharedFormula>> replaced;
    sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (!cell.formula) return;
        std::optional<Expr> tree = cell.formula->ast_copy();
        if (!tree) return;
        Expr rewritten = rewrite(std::move(*tree));
        if (expr_to_formula_text(rewritten) == cell.formula->text()) return;
        Formula next = formula_from_expr(std::move(rewritten));
        next.array = cell.formula->array;
        replaced.emplace_back(CellRef{row, col}, make_formula(std::move(next)));
    });
    return replaced;
}

void set_cell_formulas(Sheet& sheet, std::vector<std::pair<CellRef, SharedFormula>>& replaced) {
    for (auto& [at, formula] : replaced) {
        if (Cell* cell = sheet.cells.get_mut(at.row, at.col)) cell->formula = std::move(formula);
    }
}

}  // namespace

void rewrite_sheet_formula_texts(Sheet& sheet, const std::function<Expr(Expr)>& rewrite) {
    auto replaced = rewritten_cell_formulas(sheet, rewrite);
    set_cell_formulas(sheet, replaced);
    rewrite_object_formulas(sheet, rewrite);
}

void rewrite_all_formula_texts(Workbook& workbook, const HostedRewrite& rewrite) {
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        const std::string host = sheet.name;
        auto replaced = rewritten_cell_formulas(sheet, [&](Expr tree) { return rewrite(host, std::move(tree)); });
        if (replaced.empty()) continue;
        set_cell_formulas(*workbook.sheet_mut(s), replaced);
    }
    rewrite_formula_texts_beside_cells(workbook, rewrite);
}

void rewrite_formula_texts_beside_cells(Workbook& workbook, const HostedRewrite& rewrite) {
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        if (!has_object_formulas(workbook.sheet(s))) continue;
        Sheet* writable = workbook.sheet_mut(s);
        const std::string host = writable->name;
        rewrite_object_formulas(*writable, [&](Expr tree) { return rewrite(host, std::move(tree)); });
    }
    for (DefinedName& name : workbook.names.edit()) {
        name.formula = rewrite_formula_text(name.formula, [&](Expr tree) { return rewrite("", std::move(tree)); });
    }
    // The cells the kept form controls link to, as the file writes them.
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        if (!sheet.package_parts) continue;
        const std::string host = sheet.name;
        SharedPackageParts linked = kept_parts_with_links(sheet, [&](const std::string& t) {
            return rewrite_if_changed(t, [&](Expr tree) { return rewrite(host, std::move(tree)); });
        });
        if (linked) workbook.sheet_mut(s)->package_parts = std::move(linked);
    }
}

void rename_sheet_references(Workbook& workbook, std::span<const SheetRename> renames) {
    if (renames.empty()) return;
    rewrite_all_formula_texts(workbook, [&](std::string_view, Expr tree) { return rename_sheet_refs(std::move(tree), renames); });
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        if (workbook.sheet(s).charts.empty()) continue;
        for (Chart& chart : workbook.sheet_mut(s)->charts) {
            if (!chart.pivot) continue;
            const auto [sheet, rest] = split_sheet_qualified_ref(*chart.pivot);
            if (!sheet) continue;
            for (const SheetRename& r : renames)
                if (ascii_iequals(*sheet, r.old_name)) {
                    chart.pivot = quote_sheet_name(r.new_name) + "!" + std::string(rest);
                    break;
                }
        }
    }
}

}  // namespace kg::sheet::io
