// Calls of LAMBDA-defined names take the spelling of their definition, so a
// formula typed as myfn(3) reads MyFn(3) like the name it calls.
#include <variant>

#include "base/ascii_text.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

namespace {

// Skips leading spaces and equals signs in any mix, then compares only the prefix, ignoring case.
// "= lambda(x, x+1)" passes, while "LAMBDA (x, x)" and "1+LAMBDA(x, x)" don't.
bool defines_lambda(std::string_view formula) {
    while (!formula.empty() && (is_ascii_space(formula.front()) || formula.front() == '=')) formula.remove_prefix(1);
    constexpr std::string_view kLambda = "LAMBDA(";
    return formula.size() >= kLambda.size() && ascii_iequals(formula.substr(0, kLambda.size()), kLambda);
}

}  // namespace

std::vector<std::string> lambda_name_list(const Workbook& workbook) {
    std::vector<std::string> out;
    for (const DefinedName& n : workbook.names) {
        if (defines_lambda(n.formula)) out.push_back(n.name);
    }
    return out;
}

Expr normalize_lambda_calls(const std::vector<std::string>& lambda_names, Expr tree) {
    if (lambda_names.empty()) return tree;
    return map_expr_refs(std::move(tree), [&](Expr node) {
        if (auto* call = node.get_if<ExprFunc>()) {
            for (const std::string& name : lambda_names) {
                // The first match wins, so if two listed names differ only in letter case, their
                // order in the list decides the spelling.
                if (ascii_iequals(call->name, name)) {
                    call->name = name;
                    break;
                }
            }
        }
        return node;
    });
}

Expr normalize_lambda_calls(const Workbook& workbook, Expr tree) {
    return normalize_lambda_calls(lambda_name_list(workbook), std::move(tree));
}

void normalize_workbook_lambda_calls(Workbook& workbook) {
    const std::vector<std::string> names = lambda_name_list(workbook);
    if (names.empty()) return;

    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        // Changes are gathered during the walk and applied after it, so the cell store isn't
        // written to while for_each is still going through it.
        std::vector<PlacedCell> changed;  // the rewritten formula cells of this sheet
        workbook.sheet(s).cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (!cell.formula) return;
            const std::shared_ptr<const Expr> tree = cell.formula->ast_shared();
            if (!tree) return;
            Expr rewritten = normalize_lambda_calls(names, *tree);
            // An unchanged tree stops here, so a sheet whose spellings already agree leaves
            // `changed` empty and is never opened through sheet_mut.
            if (rewritten == *tree) return;
            // Starts from a copy of the whole cell, so that replacing the formula keeps the cell's
            // other contents.
            Cell next = cell;
            next.formula = make_formula(formula_from_expr(std::move(rewritten)));
            changed.push_back(PlacedCell{row, col, std::move(next)});
        });
        if (changed.empty()) continue;  // the sheet stays shared with earlier copies
        Sheet& sheet = *workbook.sheet_mut(s);
        for (PlacedCell& p : changed) sheet.cells.set(p.row, p.col, std::move(p.cell));
    }

    for (DefinedName& n : workbook.names.edit()) {
        // Names hold their formulas as text, so each is parsed, rewritten and printed back. Text
        // that doesn't parse stays as it is, and so does text whose tree didn't change, which
        // keeps the user's own spacing. LAMBDA definitions pass through here too, so calls inside
        // their bodies are respelled.
        auto parsed = parse_formula(n.formula, false);
        auto* tree = (parsed.ok() ? &parsed.value() : nullptr);
        if (tree == nullptr) continue;
        Expr rewritten = normalize_lambda_calls(names, *tree);
        if (!(rewritten == *tree)) n.formula = expr_to_formula_text(rewritten);
    }
}

}  // namespace kg::sheet
