/*
 * Runs a caller's tree rewrite over the formula texts of a whole workbook: first each sheet's
 * cells, charts, sparklines, pivots and rules, then the defined names, then the links of kept form
 * controls. The rewrite also receives the name of the sheet holding the formula. Sheets are
 * inspected through a const reference, and sheet_mut is called only for those that may need
 * writing.
 */
#include "components/engine/cmd/support/edits/sheet_references.h"

#include <string>
#include <utility>
#include <vector>

#include "components/engine/io/xlsx/kept_controls.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

// The text is printed twice, once untouched and once rewritten, and the two prints are compared.
// Comparing with the original text instead would take a mere difference in spacing or case for a
// change and lose what the user typed.
std::string rewrite_if_changed(const std::string& text, const std::function<Expr(Expr)>& rewrite) {
    if (text.empty()) return text;
    const std::string same = rewrite_formula_text(text, [](Expr tree) { return tree; });
    std::string next = rewrite_formula_text(text, rewrite);
    return next == same ? text : next;
}

}  // namespace

bool has_rule_formulas(const Sheet& sheet) { return !sheet.cond_formats.empty() || !sheet.validations.empty(); }

void rewrite_rule_formulas(Sheet& sheet, const std::function<Expr(Expr)>& rewrite) {
    for (CondFormat& cf : sheet.cond_formats) {
        cf.rule.formula = rewrite_if_changed(cf.rule.formula, rewrite);
        cf.rule.a = rewrite_if_changed(cf.rule.a, rewrite);
        if (cf.rule.b) cf.rule.b = rewrite_if_changed(*cf.rule.b, rewrite);
    }
    for (Validation& v : sheet.validations) {
        v.f1 = rewrite_if_changed(v.f1, rewrite);
        if (v.f2) v.f2 = rewrite_if_changed(*v.f2, rewrite);
    }
}

void rewrite_all_formula_texts(Workbook& workbook, const HostedRewrite& rewrite) {
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        // A copy, so the callbacks below do not depend on `sheet` after sheet_mut has been called.
        const std::string host = sheet.name;
        // New formulas are gathered during the walk and written after it, so the cells do not
        // change under next_formula_cell, and a sheet without changes is not opened for writing.
        std::vector<std::pair<CellRef, SharedFormula>> replaced;
        for (auto f = next_formula_cell(sheet, std::nullopt); f; f = next_formula_cell(sheet, f->at)) {
            std::optional<Expr> tree = f->formula->ast_copy();
            // A formula that yields no tree cannot be rewritten and stays as it is.
            if (!tree) continue;
            Expr rewritten = rewrite(host, std::move(*tree));
            // When the printed text is the same, the cell keeps its present formula record.
            if (expr_to_formula_text(rewritten) == f->formula->text()) continue;
            Formula next = formula_from_expr(std::move(rewritten));
            // The new formula is built from the tree alone, so the array range has to be carried
            // over. It is copied as it stands, not passed through the rewrite.
            next.array = f->formula->array;
            replaced.emplace_back(f->at, std::make_shared<const Formula>(std::move(next)));
        }
        const bool has_texts = !sheet.charts.empty() || !sheet.sparklines.empty() || !sheet.pivots.empty() ||
                               has_rule_formulas(sheet);
        // A sheet with charts, sparklines, pivots or rules goes on even when none of its cells
        // changed, since their texts are rewritten below.
        if (replaced.empty() && !has_texts) continue;
        Sheet* writable = workbook.sheet_mut(s);
        for (auto& [at, formula] : replaced) {
            if (Cell* cell = writable->cells.get_mut(at.row, at.col)) cell->formula = std::move(formula);
        }
        auto text = [&](const std::string& t) {
            return rewrite_formula_text(t, [&](Expr tree) { return rewrite(host, std::move(tree)); });
        };
        for (Chart& chart : writable->charts) {
            for (Series& series : chart.series) {
                series.values = text(series.values);
                if (series.categories) series.categories = text(*series.categories);
                if (series.name) series.name = text(*series.name);
            }
        }
        for (Sparkline& sparkline : writable->sparklines) sparkline.source = text(sparkline.source);
        for (PivotTable& pivot : writable->pivots) pivot.source = text(pivot.source);
        rewrite_rule_formulas(*writable, [&](Expr tree) { return rewrite(host, std::move(tree)); });
    }
    for (DefinedName& name : workbook.names) {
        // Names are held by the workbook, not by a sheet, so the rewrite gets an empty host.
        name.formula = rewrite_formula_text(name.formula, [&](Expr tree) { return rewrite("", std::move(tree)); });
    }
    // The cells the kept form controls link to, as the file writes them.
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        if (!sheet.package_parts) continue;
        const std::string host = sheet.name;
        SharedPackageParts linked = io::kept_parts_with_links(sheet, [&](const std::string& t) {
            return rewrite_if_changed(t, [&](Expr tree) { return rewrite(host, std::move(tree)); });
        });
        // A null result leaves the sheet's parts in place.
        if (linked) workbook.sheet_mut(s)->package_parts = std::move(linked);
    }
}

}  // namespace kg::sheet
