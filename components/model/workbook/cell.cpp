/*
 * Compares formulas and cells by content, trying cheap checks before costly ones, and converts
 * between a cell and its formula or editable text. cells_equal hands over to formulas_equal once
 * style and value agree.
 */
#include "components/model/workbook/cell.h"

#include "components/model/formula/expr.h"

namespace kg::sheet {

bool formulas_equal(const Formula& a, const Formula& b) {
    if (&a == &b) return true;
    if (a.array != b.array) return false;
    // A tree prints as one text, so equal trees have equal texts: a text
    // still to be printed is not printed to be compared.
    if (a.ast && b.ast) return a.ast == b.ast || *a.ast == *b.ast;
    const bool a_tree = a.ast || a.follows_shared();
    const bool b_tree = b.ast || b.follows_shared();
    if (a_tree != b_tree) return false;
    if (!a_tree) return a.text() == b.text();
    // Followers of one first tree at equal offsets stand for the same moved tree, so none is
    // built. Otherwise, as when one side holds its own tree, ast_shared supplies both for
    // comparison.
    if (a.shared_first_tree() == b.shared_first_tree() && a.shared_row_offset() == b.shared_row_offset() &&
        a.shared_col_offset() == b.shared_col_offset())
        return true;
    return *a.ast_shared() == *b.ast_shared();
}

bool cells_equal(const Cell& a, const Cell& b) {
    if (a.style != b.style || !values_equal(a.value, b.value)) return false;
    if (!a.formula || !b.formula) return !a.formula && !b.formula;
    return formulas_equal(*a.formula, *b.formula);
}

Cell cell_from_formula(Formula formula) {
    Cell cell;
    cell.formula = make_formula(std::move(formula));
    return cell;
}

std::string cell_input_text(const Cell& cell) {
    // Checked before the value, which for a formula cell is just its last result.
    if (cell.formula) return "=" + cell.formula->text();
    if (cell.value.is_text()) return cell.value.as_text();
    return value_display_text(cell.value);
}

}  // namespace kg::sheet
