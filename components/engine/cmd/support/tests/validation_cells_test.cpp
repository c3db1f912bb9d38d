// Validations cell by cell: the pieces of a range outside a cut, rules
// cleared from ranges, and rule formulas moved to another cell.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/cells/validation_cells.h"

namespace kg::sheet {
namespace {

RangeRef validation_cells_range(const char* text) { return *parse_range_ref(text); }

TEST(ValidationCells, RangeMinusRangeGivesThePiecesInOrder) {
    struct Case {
        const char* range;
        const char* cut;
        std::vector<const char*> pieces;
    };
    const Case cases[] = {
        {"B2:D4", "F6", {"B2:D4"}},                           // apart: the range itself
        {"B2:D4", "C3", {"B2:D2", "B4:D4", "B3", "D3"}},      // above, below, left, right
        {"B2:D4", "A1:E5", {}},                               // covered
        {"B2:D4", "B2:B4", {"C2:D4"}},                        // the left column cut
        {"B2:D4", "A3:E3", {"B2:D2", "B4:D4"}},               // a row through it
        {"A1:A1048576", "A1:XFD1", {"A2:A1048576"}},          // a whole column less its first row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " - " + c.cut);
        std::vector<RangeRef> want;
        for (const char* p : c.pieces) want.push_back(validation_cells_range(p));
        EXPECT_EQ(range_minus_range(validation_cells_range(c.range), validation_cells_range(c.cut)), want);
    }
}

TEST(ValidationCells, ClearingKeepsRulePlacesAndDropsEmptyRules) {
    std::vector<Validation> rules(3);
    rules[0].ranges = {validation_cells_range("A1:A4")};
    rules[0].f1 = "first";
    rules[1].ranges = {validation_cells_range("C1:C2")};
    rules[1].f1 = "gone";
    rules[2].ranges = {validation_cells_range("B1:B2"), validation_cells_range("A3")};
    rules[2].f1 = "third";
    const std::vector<RangeRef> cut = {validation_cells_range("A1:A2"), validation_cells_range("C1:C4")};
    clear_validation_in_ranges(rules, cut);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].f1, "first");
    EXPECT_EQ(rules[0].ranges, (std::vector<RangeRef>{validation_cells_range("A3:A4")}));
    EXPECT_EQ(rules[1].f1, "third");
    EXPECT_EQ(rules[1].ranges.size(), 2u);

    // A rule losing its first cell reads from the new first one.
    std::vector<Validation> anchored(1);
    anchored[0].ranges = {validation_cells_range("B2:B5")};
    anchored[0].f1 = "=B2>$A$1";
    anchored[0].f2 = "C2";
    const RangeRef top = validation_cells_range("B2:B3");
    clear_validation_in_ranges(anchored, std::span<const RangeRef>(&top, 1));
    EXPECT_EQ(anchored[0].ranges, (std::vector<RangeRef>{validation_cells_range("B4:B5")}));
    EXPECT_EQ(anchored[0].f1, "=B4>$A$1");
    EXPECT_EQ(anchored[0].f2, std::optional<std::string>("C4"));
}

TEST(ValidationCells, FormulasMoveWithTheirCell) {
    struct Case {
        const char* text;
        std::uint32_t r0, c0, r1, c1;
        const char* shifted;  // shift_formula_text
        const char* rebased;  // rebase_validation_formula
    };
    const Case cases[] = {
        {"A1>0", 0, 0, 2, 1, "B3>0", "B3>0"},
        {"=A1>0", 0, 0, 2, 1, "B3>0", "=B3>0"},
        {"=$A$1>0", 0, 0, 2, 1, "$A$1>0", "=$A$1>0"},          // nothing moves
        {"sum( $A$1 , 2)", 0, 0, 5, 5, "SUM($A$1,2)", "sum( $A$1 , 2)"},  // kept as typed
        {"A1>0", 3, 3, 3, 3, "A1>0", "A1>0"},                 // no shift
        {"1+", 0, 0, 1, 1, "1+", "1+"},                       // does not parse
        {"B2<=C2", 1, 1, 0, 1, "B1<=C1", "B1<=C1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shift_formula_text(c.text, c.r0, c.c0, c.r1, c.c1), c.shifted);
        EXPECT_EQ(rebase_validation_formula(c.text, c.r0, c.c0, c.r1, c.c1), c.rebased);
    }
}

TEST(ValidationCells, ARuleLosingItsAnchorIsRebasedToItsFirstKeptCell) {
    std::vector<Validation> rules(3);
    rules[0].ranges = {validation_cells_range("D2:D5")};  // its first row goes
    rules[0].f1 = "D2<=E2";
    rules[0].f2 = "=$A$1";
    rules[1].ranges = {validation_cells_range("D4:D5")};  // untouched
    rules[1].f1 = "D4>0";
    rules[2].ranges = {validation_cells_range("B2"), validation_cells_range("F7:F8")};  // its first range goes
    rules[2].f1 = "B2>0";
    rebase_validations_for_deleted_lines(rules, RangeRef::whole_rows(1, 2));
    EXPECT_EQ(rules[0].f1, "D4<=E4");
    EXPECT_EQ(rules[0].f2, std::optional<std::string>("=$A$1"));
    EXPECT_EQ(rules[1].f1, "D4>0");
    EXPECT_EQ(rules[2].f1, "F7>0");
}

}  // namespace
}  // namespace kg::sheet
