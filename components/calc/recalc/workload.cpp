/*
 * Builds the five-column workload in sheet 0 and computes the same values in plain arithmetic to
 * compare with it. The fill parses each formula once and shifts its relative references per row,
 * while the check walks the rows in order and stops at the first difference. Both sides take the
 * lookup key from the same rule, so a change to a formula here needs the same change in
 * recalc_workload_expected.
 */
#include "components/calc/recalc/workload.h"

#include <vector>

#include "components/model/formula/parser.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"
#include "components/functions/function_registry.h"

namespace kg::sheet {

namespace {

Expr parse_or_die(const std::string& text) { return parse_formula(text, false).value(); }

// `i` is the 1-based row, as ROW() gives it, and the key falls in 1..rows: with 10 rows, row 3
// gives 21 % 10 + 1 = 2. `rows` must not be 0.
std::uint32_t lookup_key(std::uint32_t rows, std::uint32_t i) {
    return static_cast<std::uint32_t>((std::uint64_t{i} * 7) % rows) + 1;
}

}  // namespace

void fill_recalc_workload(Workbook& workbook, std::uint32_t rows) {
    Sheet& sheet = *workbook.sheet_mut(0);
    const std::string r = std::to_string(rows);
    const bool has_mod = find_function_descriptor("MOD") != nullptr;
    // Row 1's formulas, moved down for each row as a fill-down would.
    const Expr b = parse_or_die("=A1*2+1");
    // Only the end of the range moves, so row 3 sums B$1:B3 and the cells read grow with every
    // row.
    const Expr c = parse_or_die("=SUM(B$1:B1)");
    const Expr d = parse_or_die("=IF(C1>1000,C1-1000,C1)");
    const Expr e = parse_or_die(has_mod ? "=VLOOKUP(MOD(ROW()*7," + r + ")+1,A$1:B$" + r + ",2,FALSE)"
                                        : "=VLOOKUP(0,A$1:B$" + r + ",2,FALSE)");  // the key set per row
    for (std::uint32_t i = 0; i < rows; ++i) {
        Cell a;
        a.value = Value::number(i + 1.0);
        sheet.cells.set(i, 0, std::move(a));
        sheet.cells.set(i, 1, cell_from_formula(formula_from_expr(offset_relative_refs(b, i, 0))));
        sheet.cells.set(i, 2, cell_from_formula(formula_from_expr(offset_relative_refs(c, i, 0))));
        sheet.cells.set(i, 3, cell_from_formula(formula_from_expr(offset_relative_refs(d, i, 0))));
        // No shift is needed: the table range is absolute, and either ROW() or the key put in
        // below makes the rows differ.
        Expr lookup = e;
        if (!has_mod) lookup.as<ExprFunc>().args[0] = Expr::number(lookup_key(rows, i + 1));
        sheet.cells.set(i, 4, cell_from_formula(formula_from_expr(std::move(lookup))));
    }
}

Value recalc_workload_expected(std::uint32_t rows, std::uint32_t row, std::uint32_t col, double a1) {
    auto a = [&](std::uint32_t i) { return i == 1 ? a1 : static_cast<double>(i); };
    auto b = [&](std::uint32_t i) { return a(i) * 2 + 1; };
    const std::uint32_t i = row + 1;
    switch (col) {
    case 0: return Value::number(a(i));
    case 1: return Value::number(b(i));
    case 2:
    case 3: {
        double sum = 0;
        for (std::uint32_t k = 1; k <= i; ++k) sum += b(k);
        // Exactly 1000 is kept. With A1 = 1 the sum at row i is i * (i + 2), so row 30 gives 960
        // in both columns, and row 31 gives 1023 in C and 23 in D.
        return Value::number(col == 2 || sum <= 1000 ? sum : sum - 1000);
    }
    default: {
        // A holds k in row k, except row 1, which holds a1: the first match.
        const double key = lookup_key(rows, i);
        if (a1 == key) return Value::number(b(1));
        if (key >= 2 && key <= rows) return Value::number(b(static_cast<std::uint32_t>(key)));
        // Reached for key 1 once A1 no longer holds 1, since no other row holds that number.
        return Value::error(CellError::NA);
    }
    }
}

std::string check_recalc_workload(const Workbook& workbook, std::uint32_t rows, double a1) {
    const Sheet& sheet = workbook.sheet(0);
    double sum = 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t col = 0; col < 5; ++col) {
            Value want;
            // Columns C and D by a running sum: the per-cell rule is quadratic.
            if (col == 2 || col == 3) {
                // Added to at column C only, so column D of the same row reuses the total; C must
                // therefore come before D.
                if (col == 2) sum += recalc_workload_expected(rows, row, 1, a1).as_number();
                want = Value::number(col == 2 || sum <= 1000 ? sum : sum - 1000);
            } else {
                want = recalc_workload_expected(rows, row, col, a1);
            }
            const Value got = cell_value_at(sheet, row, col);
            if (!values_equal(got, want)) {
                return std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1) + ": " +
                       value_display_text(got) + " vs " + value_display_text(want);
            }
        }
    }
    return "";
}

}  // namespace kg::sheet
