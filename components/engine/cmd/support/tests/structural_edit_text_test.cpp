// The texts of formulas a structural edit rewrites: printed when first read,
// they must be the very texts the printer gives the rewritten trees.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/model/formula/expr.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell.h"

namespace kg::sheet {
namespace {

// Formulas on Sheet1, each in column A of its own row below row 10, so the
// edits below move every host cell and most references.
const std::vector<std::string>& structural_text_cases() {
    static const std::vector<std::string> cases = {
        "A2*2",
        "SUM(A1:B10)+sum(c3:c4)",
        "Sheet2!A1+A1+Sheet1!B2",
        "'My Sheet'!B3+'Sheet1'!A5",
        "$A$1+A$2+$A3+A4",
        "IF(A1>0,\"a\"\"b\",\"\")&TEXT(B2,\"0.00\")",
        "{1,2;3,4}",
        "SUM(A:A)+SUM(2:3)+SUM($4:$9)",
        "-A1%+(B2^2)",
        "#REF!+A1",
        "SUM(Sheet1:Sheet3!A1)+B5",
        "1.5E+300*A1+0.1",
        "LAMBDA(x,x*A1)(2)",
        "SUM(A1:B2 B2:C3)",
        "INDEX((A1:A3,B1:B3),1,1,2)",
        "OFFSET(A1,1,1):C9",
        "ROW()+COLUMN(B7)",
        "SUM(",  // does not parse: kept as typed
    };
    return cases;
}

Workbook structural_text_workbook() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    wb.push_sheet(new_sheet("My Sheet"));
    const auto& cases = structural_text_cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        wb.sheet_mut(0)->cells.set(static_cast<std::uint32_t>(10 + i), 0, cell_from_formula(parse_formula_input(cases[i])));
        // The same formulas on another sheet: their own references stay, the
        // ones into Sheet1 follow.
        wb.sheet_mut(1)->cells.set(static_cast<std::uint32_t>(i), 0,
                                   cell_from_formula(parse_formula_input("Sheet1!A1+" + cases[i])));
    }
    return wb;
}

// What rewriting the texts one by one at once gives: each stored formula's
// tree shifted and printed.
std::string structural_text_printed_at_once(const Formula& before, std::string_view host, const StructuralEdit& edit) {
    if (!before.ast) return before.text();
    return expr_to_formula_text(shift_refs_for_edit(*before.ast, host, "Sheet1", edit));
}

TEST(StructuralEditTexts, RewrittenTextsAreThoseThePrinterGivesAtOnce) {
    const StructuralEdit edits[] = {
        InsertLines{0, 1, EditAxis::Rows}, InsertLines{3, 2, EditAxis::Rows}, DeleteLines{0, 1, EditAxis::Rows},
        DeleteLines{1, 3, EditAxis::Rows}, InsertLines{0, 1, EditAxis::Cols}, DeleteLines{1, 1, EditAxis::Cols},
        MoveRange{RangeRef{{0, 0}, {3, 1}}, CellRef{50, 5}},
    };
    for (const StructuralEdit& edit : edits) {
        const Workbook before = structural_text_workbook();
        Workbook after = before;
        rewrite_workbook_references(after, "Sheet1", edit);
        for (std::size_t s = 0; s < 2; ++s) {
            const std::string host = before.sheet(s).name;
            std::vector<std::pair<std::string, std::string>> expected;
            before.sheet(s).cells.for_each([&](std::uint32_t, std::uint32_t, const Cell& cell) {
                expected.emplace_back(cell.formula->text(), structural_text_printed_at_once(*cell.formula, host, edit));
            });
            std::vector<std::string> got;
            after.sheet(s).cells.for_each([&](std::uint32_t, std::uint32_t, const Cell& cell) {
                got.push_back(cell.formula->text());
            });
            ASSERT_EQ(got.size(), expected.size()) << host << " edit " << edit.index();
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i], expected[i].second) << host << " edit " << edit.index() << ": " << expected[i].first;
            }
        }
        // The old workbook (the undo entry's) keeps its texts.
        EXPECT_EQ(before.sheet(0).cells.get(10, 0)->formula->text(), "A2*2");
    }
    // Known answers beside the comparison: a row above everything (the
    // references follow; moving the cells themselves is the store's part).
    Workbook wb = structural_text_workbook();
    rewrite_workbook_references(wb, "Sheet1", InsertLines{0, 1, EditAxis::Rows});
    EXPECT_EQ(wb.sheet(0).cells.get(10, 0)->formula->text(), "A3*2");
    EXPECT_EQ(cell_input_text(*wb.sheet(0).cells.get(11, 0)), "=SUM(A2:B11)+SUM(C4:C5)");
    EXPECT_EQ(wb.sheet(1).cells.get(2, 0)->formula->text(), "Sheet1!A2+Sheet2!A1+A1+Sheet1!B3");
}

// Filled columns: a moved formula whose shifted tree the cell a line's
// distance on already holds shares that cell's record, and one whose
// references reach across the edit (or stay above it) gets its own; the
// texts are those printed at once either way.
TEST(StructuralEditTexts, FilledFormulasMovedOntoEachOtherKeepTheirTexts) {
    const std::vector<std::string> filled = {
        "A1*2",                          // every row's read moves with it below the edit
        "SUM(A$1:A1)",                   // a running total: the start stays
        "$A$1+A1+Sheet2!A1",             // absolute, relative, another sheet
        "IF(A1>0,{1,2},-(A1))&\"x\"",  // arrays, unary, parentheses, texts
        "LAMBDA(x,x+A1)(A2)",
        "SUM(A:A)+SUM(1:1)+Sheet1!B1",
    };
    const StructuralEdit edits[] = {
        InsertLines{0, 1, EditAxis::Rows}, InsertLines{5, 2, EditAxis::Rows}, DeleteLines{0, 1, EditAxis::Rows},
        DeleteLines{4, 3, EditAxis::Rows}, InsertLines{0, 1, EditAxis::Cols}, InsertLines{3, 2, EditAxis::Cols},
        DeleteLines{1, 1, EditAxis::Cols},
    };
    for (const StructuralEdit& edit : edits) {
        Workbook before = new_workbook();
        before.push_sheet(new_sheet("Sheet2"));
        for (std::size_t f = 0; f < filled.size(); ++f) {
            const Formula first = parse_formula_input(filled[f]);
            for (std::uint32_t i = 0; i < 20; ++i) {
                // Down column 2 + f, and along row 30 + f.
                before.sheet_mut(0)->cells.set(i, static_cast<std::uint32_t>(2 + f),
                                               cell_from_formula(formula_from_expr(offset_relative_refs(*first.ast, i, 0))));
                before.sheet_mut(0)->cells.set(static_cast<std::uint32_t>(30 + f), 2 + i,
                                               cell_from_formula(formula_from_expr(offset_relative_refs(*first.ast, 0, i))));
            }
        }
        Workbook after = before;
        rewrite_workbook_references(after, "Sheet1", edit);
        std::size_t shared = 0;
        before.sheet(0).cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const Formula& got = *after.sheet(0).cells.get(row, col)->formula;
            EXPECT_EQ(got.text(), structural_text_printed_at_once(*cell.formula, "Sheet1", edit))
                << "edit " << edit.index() << " at " << row << "," << col << ": " << cell.formula->text();
            EXPECT_TRUE(got.ast && *got.ast == *parse_formula_input(got.text()).ast) << got.text();
            before.sheet(0).cells.for_each([&](std::uint32_t, std::uint32_t, const Cell& other) {
                shared += other.formula.get() == &got ? 1 : 0;
            });
        });
        EXPECT_GT(shared, 0u) << "edit " << edit.index();
    }
}

TEST(StructuralEditTexts, APendingTextIsPrintedOnceWhoeverReadsIt) {
    const Formula typed = parse_formula_input("=SUM(A1:B2)*'My Sheet'!C3&\"x\"");
    Formula pending = formula_from_expr_printed_on_demand(*typed.ast);
    // Copies and moves of a pending formula read the same text, and compare
    // equal to the formula printed at once without printing.
    const Formula copied = pending;
    Formula moved = std::move(pending);
    EXPECT_TRUE(formulas_equal(moved, typed));
    EXPECT_EQ(copied.text(), typed.text());
    Formula assigned;
    assigned = moved;
    EXPECT_EQ(assigned.text(), typed.text());

    // Several threads reading one shared pending formula get one text.
    const auto shared = make_formula(formula_from_expr_printed_on_demand(*typed.ast));
    std::vector<std::string> seen(4);
    std::vector<std::thread> readers;
    for (std::string& out : seen) readers.emplace_back([&shared, &out] { out = shared->text(); });
    for (std::thread& t : readers) t.join();
    for (const std::string& text : seen) EXPECT_EQ(text, typed.text());
    EXPECT_EQ(moved.text(), "SUM(A1:B2)*'My Sheet'!C3&\"x\"");
}

}  // namespace
}  // namespace kg::sheet
