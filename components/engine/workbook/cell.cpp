#include "components/engine/workbook/cell.h"

#include "components/engine/formula/expr.h"

namespace kg::sheet {

bool formulas_equal(const Formula& a, const Formula& b) {
    if (&a == &b) return true;
    if (a.array != b.array) return false;
    // A tree prints as one text, so equal trees have equal texts: a text
    // still to be printed is not printed to be compared.
    if (a.ast && b.ast) return a.ast == b.ast || *a.ast == *b.ast;
    if (a.ast || b.ast) return false;
    return a.text() == b.text();
}

bool cells_equal(const Cell& a, const Cell& b) {
    if (a.style != b.style || !values_equal(a.value, b.value)) return false;
    if (!a.formula || !b.formula) return !a.formula && !b.formula;
    return formulas_equal(*a.formula, *b.formula);
}

Cell cell_from_formula(Formula formula) {
    Cell cell;
    cell.formula = std::make_shared<const Formula>(std::move(formula));
    return cell;
}

std::string cell_input_text(const Cell& cell) {
    if (cell.formula) return "=" + cell.formula->text();
    if (cell.value.is_text()) return cell.value.as_text();
    return value_display_text(cell.value);
}

}  // namespace kg::sheet
