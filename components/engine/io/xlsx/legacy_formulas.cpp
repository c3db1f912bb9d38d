// Formulas of the time before dynamic arrays, as a file brings them: each
// is given the intersections it implies, once the workbook they refer to
// (its names and tables) is read.
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "components/engine/io/xlsx/dynamic_array_check.h"
#include "components/model/formula/expr.h"

namespace kg::sheet::io {

void add_legacy_intersections(Workbook& workbook) {
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, Cell>> changed;
        // The cells of one shared formula share its first cell's tree:
        // rewritten once, and shared again.
        std::map<const Expr*, SharedFirstTree> rewritten_firsts;
        // A formula several cells hold (a repeated text read once) is
        // checked once, where the answer does not depend on the cell.
        std::unordered_map<const Formula*, bool> shared_answers;
        auto needs_array_form = [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const Formula& f = *cell.formula;
            if (cell.formula.use_count() < 2 || f.follows_shared()) return formula_needs_array_form(workbook, s, row, col, f);
            if (auto it = shared_answers.find(&f); it != shared_answers.end()) return it->second;
            bool depends_on_place = false;
            const bool needs = formula_needs_array_form(workbook, s, row, col, f, &depends_on_place);
            if (!depends_on_place) shared_answers.emplace(&f, needs);
            return needs;
        };
        workbook.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const Formula& f = *cell.formula;
            if (!f.legacy() || !needs_array_form(row, col, cell)) return;
            SharedFormula fresh;
            if (f.follows_shared()) {
                const std::shared_ptr<const Expr>& first = f.shared_first_tree();
                auto it = rewritten_firsts.find(first.get());
                if (it == rewritten_firsts.end())
                    it = rewritten_firsts
                             .emplace(first.get(), SharedFirstTree(std::make_shared<const Expr>(
                                                       with_legacy_intersections(workbook, s, row, col, *first))))
                             .first;
                fresh = shared_formula_follower(it->second, f.shared_row_offset(), f.shared_col_offset(), true);
            } else if (f.ast) {
                Formula rewritten = formula_from_expr(with_legacy_intersections(workbook, s, row, col, *f.ast));
                rewritten.array = f.array;
                rewritten.mark_legacy();
                fresh = make_formula(std::move(rewritten));
            } else {
                return;
            }
            changed.emplace_back(row, col, Cell{cell.value, std::move(fresh), cell.style});
        });
        Sheet* sheet = workbook.sheet_mut(s);
        for (auto& [row, col, cell] : changed) sheet->cells.set(row, col, std::move(cell));
    }
}

bool intersections_all_implied(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row, std::uint32_t col,
                               const Formula& formula) {
    std::shared_ptr<const Expr> tree = formula.ast;
    if (!tree && formula.follows_shared()) tree = formula.ast_shared();
    if (!tree) return false;
    bool intersects = false;
    visit_expr(*tree, [&](const Expr& node) {
        const ExprUnary* u = node.get_if<ExprUnary>();
        if (u != nullptr && u->op == UnaryOp::ImplicitIntersection) intersects = true;
    });
    if (!intersects) return false;
    return with_legacy_intersections(workbook, sheet_index, row, col, without_legacy_intersections(*tree)) == *tree;
}

}  // namespace kg::sheet::io
