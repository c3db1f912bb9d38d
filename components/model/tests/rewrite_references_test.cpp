/*
 * Parses short formulas, applies one reference rewrite to the tree and compares the printed
 * result, so the expectations depend on the parser and printer as well as on the rewrite. Edits,
 * renames, deletions and copy offsets are each checked this way, and SheetEditShift is also
 * checked against a plain shift followed by a tree comparison. Rows and columns in edits count
 * from 0, while formula text counts rows from 1.
 */
#include <gtest/gtest.h>

#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/edit_shift.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {
namespace {

// Pass only formulas that parse. The check here is non-fatal, because GoogleTest's ASSERT macros
// need a function that returns void.
Expr parse(const std::string& text) {
    auto parsed = parse_formula(text, false);
    EXPECT_TRUE(parsed.ok()) << text;
    return std::move(parsed).value();
}

// The second text is what the printer writes for the rewritten tree, so it must follow the
// printer's spelling, such as quotes round a sheet name with a blank.
struct Case_references {
    const char* before;
    const char* after;
};

// Every case: the formula lives on Sheet1 and the edit happens on Sheet1.
void check_edit(const StructuralEdit& edit, std::initializer_list<Case_references> cases, const char* host = "Sheet1") {
    for (const Case_references& c : cases) {
        // The host decides which sheet an unprefixed reference belongs to; the edited sheet is
        // fixed as Sheet1.
        EXPECT_EQ(expr_to_formula_text(shift_refs_for_edit(parse(c.before), host, "Sheet1", edit)), c.after)
            << c.before;
    }
}

TEST(ShiftRefs, InsertingRows) {
    // Index 4 is row 5, so the two new rows go in above row 5. A5 becomes A7 and A4 stays; A3:A6
    // grows to A3:A8 because only its end lies at or below the insertion.
    check_edit(InsertLines{4, 2, EditAxis::Rows}, {
        {"A5", "A7"},
        {"A4", "A4"},
        {"A3:A6", "A3:A8"},
        {"$A$5", "$A$7"},
        {"5:5", "7:7"},
        {"B:B", "B:B"},
        {"A6:A3", "A3:A8"},                    // corners written back lower, upper
        {"SUM(A1:A3)*2", "SUM(A1:A3)*2"},
        {"Sheet2!A5", "Sheet2!A5"},            // another sheet
        {"Sheet1!A5", "Sheet1!A7"},
        {"Sheet1:Sheet2!A5", "Sheet1:Sheet2!A5"},  // 3-D: unchanged
    });
    // A single cell pushed past the last row is lost, but a range is cut as long as its first row
    // still fits. A1048575 would need row 1048577, so that whole range becomes #REF!.
    check_edit(InsertLines{0, 2, EditAxis::Rows}, {
        {"A1048576", "#REF!"},
        {"A1000:A1048576", "A1002:A1048576"},  // cut at the last row
        {"A1048575:A1048576", "#REF!"},
    });
}

TEST(ShiftRefs, DeletingRows) {
    // Rows 5 and 6 go. An end inside the gap falls back to the row above it, so A4:A5 becomes
    // A4:A4. A start inside it moves to the first surviving row: A6:A9 keeps rows 7 to 9, now
    // numbered 5 to 7. Only a range wholly inside the gap is lost, and only that argument of SUM
    // turns into #REF!.
    check_edit(DeleteLines{4, 2, EditAxis::Rows}, {
        {"A5", "#REF!"},
        {"A7", "A5"},
        {"A3:A10", "A3:A8"},
        {"A5:A6", "#REF!"},
        {"A4:A5", "A4:A4"},
        {"A6:A9", "A5:A7"},
        {"5:8", "5:6"},
        {"SUM(A5,A7)", "SUM(#REF!,A5)"},
    });
}

TEST(ShiftRefs, ColumnEdits) {
    // Index 1 is column B. Whole-row references have no column to shift, so 3:3 stays.
    check_edit(InsertLines{1, 1, EditAxis::Cols}, {
        {"A1", "A1"}, {"B1", "C1"}, {"A1:B2", "A1:C2"}, {"B:C", "C:D"}, {"3:3", "3:3"}, {"XFD1", "#REF!"},
    });
    check_edit(DeleteLines{0, 1, EditAxis::Cols}, {{"A1", "#REF!"}, {"A1:C1", "A1:B1"}, {"C5", "B5"}});
}

TEST(ShiftRefs, OnlyTheEditedSheetFollows) {
    // Sheet names match without regard to case, and the prefix keeps its spelling: sheet1!B2
    // becomes sheet1!B3.
    const StructuralEdit edit = InsertLines{0, 1, EditAxis::Rows};
    // A formula on Sheet2: its unprefixed references are not on the edited sheet.
    EXPECT_EQ(expr_to_formula_text(shift_refs_for_edit(parse("A1+Sheet1!A1+sheet1!B2"), "Sheet2", "Sheet1", edit)),
              "A1+Sheet1!A2+sheet1!B3");
}

TEST(ShiftRefs, InsertingAndDeletingCells) {
    // Corners are given as row, then column, both included, so this is the 2 by 2 block B2:C3.
    const RangeRef b2c3{{1, 1}, {2, 2}};
    // Only columns B and C move down, by the block's height of 2. B1:C9 lies within those columns
    // and grows to row 11; B1:D9 also takes in column D, which does not move, so it is left alone.
    check_edit(InsertCells{b2c3, EditAxis::Rows}, {{"B5", "B7"}, {"A5", "A5"}, {"B1:D9", "B1:D9"}, {"B1:C9", "B1:C11"}});
    check_edit(InsertCells{b2c3, EditAxis::Cols}, {{"B2", "D2"}, {"B4", "B4"}, {"A2:B3", "A2:D3"}});
    check_edit(DeleteCells{b2c3, EditAxis::Rows}, {{"B2", "#REF!"}, {"C7", "C5"}, {"D7", "D7"}});
}

TEST(ShiftRefs, MovingARange) {
    const RangeRef a1b2{{0, 0}, {1, 1}};
    // A reference follows the move only if it lies wholly inside the source, so A1:C3 stays.
    // Absolute references follow too, because the cell itself has moved: $A$1 becomes $D$4.
    check_edit(MoveRange{a1b2, CellRef{3, 3}}, {
        {"A2", "D5"}, {"A1:B2", "D4:E5"}, {"A1:C3", "A1:C3"}, {"$A$1", "$D$4"}, {"C3", "C3"},
    });
    check_edit(MoveRangeToSheet{"Other Sheet", a1b2, CellRef{0, 2}}, {{"B2", "'Other Sheet'!D2"}, {"C1", "C1"}});
    // Whole rows move with their rows only when the source spans every column.
    check_edit(MoveRange{RangeRef{{0, 0}, {1, kLastCol}}, CellRef{10, 0}}, {{"1:2", "11:12"}, {"A1", "A11"}});
    // The move is 1048575 rows down: A1 just reaches the last row, and A2 would land one row
    // beyond it.
    check_edit(MoveRange{a1b2, CellRef{kLastRow, 0}}, {{"A2", "#REF!"}, {"A1", "A1048576"}});
}

// The one-walk answers of SheetEditShift against the plain rule (shift a
// copy, then compare trees): moves() is "the shifted copy differs",
// moved() is that and "the shifted copy equals the other tree", for
// every formula against itself shifted, the next formula shifted, and the
// next formula as it stands, under every kind of edit.
TEST(SheetEditShift, OneWalkAnswersAsShiftThenCompare) {
    // The order matters, since each formula is also compared with the one after it. Inserting one
    // row at the top turns {1,2;3,4}+A7 into exactly its neighbour with A8, a true match. A7*2
    // becomes A8*2, which differs from its neighbour A8*3 only in the number. Put new formulas
    // where they do not split such pairs.
    const std::vector<std::string> formulas = {
        "A5", "A4", "$B$7*2", "A3:A6", "A6:A3", "5:8", "B:C", "Sheet1!A5", "sheet1!B9+A1", "Sheet2!A5",
        "Sheet1:Sheet2!A5", "SUM(A5,A7)", "SUM(A1:A3)*2", "SUM(A5:A7,B2)", "-A7", "+A7%", "(A7)", "@A7:A9",
        "{1,2;3,4}+A7", "{1,2;3,4}+A8", "IF(A1>0,B9,C2)", "IF(A1>0,B9,C3)", "IF(A1<0,B9,C2)", "MAX(B9,C2)",
        "LAMBDA(x,x+1)(A7)", "LAMBDA(x,x+1)(A8)", "LAMBDA(x,x*1)(A7)", "\"text\"&D10", "#REF!+A7", "1+2",
        "A7*2", "A8*3", "A8*2", "$A7*2",
        "XFD1", "A1048576", "A1000:A1048576", "A7:C9", "B2:C3", "A2", "'Other Sheet'!D2", "D4:E5",
    };
    const RangeRef b2c3{{1, 1}, {2, 2}};
    const std::vector<StructuralEdit> edits = {
        InsertLines{4, 2, EditAxis::Rows}, InsertLines{0, 1, EditAxis::Rows},   DeleteLines{4, 2, EditAxis::Rows},
        DeleteLines{0, 1, EditAxis::Rows}, InsertLines{1, 1, EditAxis::Cols},   DeleteLines{0, 1, EditAxis::Cols},
        InsertCells{b2c3, EditAxis::Rows}, InsertCells{b2c3, EditAxis::Cols},   DeleteCells{b2c3, EditAxis::Rows},
        DeleteCells{b2c3, EditAxis::Cols}, MoveRange{RangeRef{{0, 0}, {1, 1}}, CellRef{3, 3}},
        MoveRangeToSheet{"Other Sheet", RangeRef{{0, 0}, {1, 1}}, CellRef{0, 2}},
    };
    std::vector<Expr> trees;
    for (const std::string& f : formulas) trees.push_back(parse(f));
    for (std::size_t e = 0; e < edits.size(); ++e) {
        for (const char* host : {"Sheet1", "Sheet2"}) {
            const SheetEditShift shift(host, "Sheet1", edits[e]);
            // Copies are shifted in place, so the parsed trees stay as they were for every edit
            // and host.
            std::vector<Expr> shifted = trees;
            for (Expr& t : shifted) shift.shift(t);
            for (std::size_t i = 0; i < trees.size(); ++i) {
                // Wraps round, so the last formula is paired with the first.
                const std::size_t next = (i + 1) % trees.size();
                const std::string note = formulas[i] + " edit " + std::to_string(e) + " on " + host;
                const bool moves = !(shifted[i] == trees[i]);
                EXPECT_EQ(shift.moves(trees[i]), moves) << note;
                // With no tree to compare against, the answer about moving must still be right and
                // onto must be false.
                const SheetEditShift::Move none = shift.moved(trees[i], nullptr);
                EXPECT_EQ(none.moves, moves) << note;
                EXPECT_FALSE(none.onto) << note;
                // The four candidates are its own shifted copy, the neighbour's shifted copy, the
                // neighbour as parsed, and its own unshifted tree. The last can equal the shifted
                // copy only when nothing moved.
                for (const Expr* other : {&shifted[i], &shifted[next], &trees[next], &trees[i]}) {
                    const bool equal = shifted[i] == *other;
                    const std::string with = note + " against " + expr_to_formula_text(*other);
                    const SheetEditShift::Move m = shift.moved(trees[i], other);
                    EXPECT_EQ(m.moves, moves) << with;
                    // A tree that did not move never counts as landing on the other, even when the
                    // two are equal.
                    EXPECT_EQ(m.onto, moves && equal) << with;
                }
            }
        }
    }
}

TEST(ShiftInterval, InsertAndDelete) {
    using P = std::pair<std::uint32_t, std::uint32_t>;
    // Both ends are included, and the flag is true for inserting, false for deleting. Two lines
    // inserted at 4 leave the start 2 alone and push the end from 5 to 7. The extra parentheses
    // keep the macro from splitting the pair at its comma.
    EXPECT_EQ(shift_interval(2, 5, 4, 2, true, kSheetRows), (P{2, 7}));
    EXPECT_EQ(shift_interval(kLastRow, kLastRow, 0, 1, true, kSheetRows), std::nullopt);
    EXPECT_EQ(shift_interval(4, 5, 4, 2, false, kSheetRows), std::nullopt);
    EXPECT_EQ(shift_interval(0, 0, 0, 5, false, kSheetRows), std::nullopt);
    EXPECT_EQ(shift_interval(0, 3, 0, 2, false, kSheetRows), (P{0, 1}));
    EXPECT_EQ(shift_interval(5, 9, 0, UINT32_MAX, false, kSheetRows), std::nullopt);  // end saturates
}

// Names match whole and without regard to case, at either end of a sheet span and before defined
// names too; Janet is left alone.
TEST(SheetRefs, RenamingASheet) {
    const Case_references cases[] = {
        {"jan!A1", "January!A1"},
        {"Jan:Mar!A1", "January:Mar!A1"},
        {"Feb:JAN!A1", "Feb:January!A1"},
        {"Jan!Total", "January!Total"},
        {"Janet!A1+A1", "Janet!A1+A1"},
    };
    for (const Case_references& c : cases)
        EXPECT_EQ(expr_to_formula_text(rename_sheet_refs(parse(c.before), "Jan", "January")), c.after) << c.before;
    EXPECT_EQ(expr_to_formula_text(rename_sheet_refs(parse("Jan!A1"), "Jan", "My Sheet")), "'My Sheet'!A1");
}

TEST(SheetRefs, QualifyingUnsheetedReferences) {
    const Case_references cases[] = {
        {"A1+B2:C3", "'Q 1'!A1+'Q 1'!B2:C3"},
        {"Feb!A1+A1", "Feb!A1+'Q 1'!A1"},
        {"SUM(Total)", "SUM(Total)"},
    };
    for (const Case_references& c : cases) {
        // The callback handles one node at a time and map_expr_refs does the walking. A range gets
        // a single prefix for both of its corners.
        const Expr qualified = map_expr_refs(parse(c.before), [](Expr e) { return qualify_unsheeted_reference(std::move(e), "Q 1"); });
        EXPECT_EQ(expr_to_formula_text(qualified), c.after) << c.before;
    }
}

TEST(SheetRefs, RenamingATable) {
    const struct {
        const char* before;
        // When true, only references with brackets are renamed and a bare Sales keeps its name.
        bool keep_names;
        const char* after;
    } cases[] = {
        {"SUM(sales[Amount])+ROWS(Sales)", false, "SUM(Orders[Amount])+ROWS(Orders)"},
        {"SUM(Sales[Amount])+ROWS(Sales)", true, "SUM(Orders[Amount])+ROWS(Sales)"},
        {"SUM(Sales2[Amount])+Sales2", false, "SUM(Sales2[Amount])+Sales2"},
    };
    for (const auto& c : cases) {
        const Expr renamed = map_expr_refs(parse(c.before), [&](Expr e) {
            return rename_table_in_reference(std::move(e), "Sales", "Orders", c.keep_names);
        });
        EXPECT_EQ(expr_to_formula_text(renamed), c.after) << c.before;
    }
}

TEST(SheetRefs, DeletingASheet) {
    // The list gives the sheet order with the deleted sheet still in it, which is how the
    // neighbour that takes over a span's end can be found: Jan:Mar without Jan starts at Feb.
    const std::vector<std::string> four = {"Jan", "Feb", "Mar", "Apr"};
    const struct {
        const char* deleted;
        const char* before;
        const char* after;
    } cases[] = {
        {"Jan", "Jan:Mar!A1", "Feb:Mar!A1"},
        {"Mar", "Jan:Mar!A1", "Jan:Feb!A1"},
        {"Feb", "Jan:Mar!A1", "Jan:Mar!A1"},
        {"Mar", "Mar:Jan!A1", "Feb:Jan!A1"},   // written backwards: one step towards the other end
        {"Jan", "Jan!A1+Feb!A1", "#REF!+Feb!A1"},
        {"Jan", "Jan:Jan!A1", "#REF!"},
        {"Jan", "Jan:Zed!A1", "Jan:Zed!A1"},   // an end that is not a sheet: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(expr_to_formula_text(retarget_deleted_sheet_refs(parse(c.before), c.deleted, four)), c.after)
            << c.deleted << " " << c.before;
    // A span reduced to one sheet is written as a plain prefix, without the colon.
    EXPECT_EQ(expr_to_formula_text(retarget_deleted_sheet_refs(parse("Jan:Feb!A1"), "Jan", {"Jan", "Feb"})),
              "Feb!A1");
}

TEST(OffsetRefs, CopyingFormulas) {
    // The offsets are rows, then columns. Parts marked with "$" stay: A$2 changes its column only.
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs(parse("A1+$B$1+A$2"), 1, 1)), "B2+$B$1+B$2");
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs(parse("A1"), -1, 0)), "#REF!");
    // Each end moves by itself, and the ends are not put back in order: row 1 moves to 4 while $2
    // stays, giving 4:$2.
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs(parse("SUM(A:A,1:$2)"), 3, 2)), "SUM(C:C,4:$2)");
    // Column A would just fit at XFD, but B falls off the sheet and the whole range is lost, where
    // an insertion would cut it.
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs(parse("Sheet2!A1:B2"), 0, 16383)), "#REF!");
    // The largest offset must give #REF! and not overflow back onto the sheet.
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs(parse("A1"), INT64_MAX, 0)), "#REF!");
}

TEST(OffsetRefs, WrappingNeverFails) {
    // One step up from row 1 and left from column A comes round to the last row and the last
    // column.
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs_wrapping(parse("A1"), -1, -1)), "XFD1048576");
    EXPECT_EQ(expr_to_formula_text(offset_relative_refs_wrapping(parse("XFD1048576+$A1"), 1, 1)), "A1+$A2");
}

// A tree moved once and then moved again in place reads as the first tree
// moved straight to the second offsets, whatever nodes hold its references;
// trees of two shapes are refused.
TEST(OffsetRefs, MovingAMovedTreeAgainGivesTheFirstTreeMovedOnce) {
    const char* formulas[] = {"A1*B1",
                              "VLOOKUP(C1,Keys!A:B,2,FALSE)",
                              "SUM($A$1:A1)+-(B$2%)+{1,2;3,4}",
                              "LAMBDA(x,x+A1)(B2)",
                              "IF(A1>0,'My sheet'!C3:D4,4:$6)",
                              "XFD1048576+$A1"};
    // Each entry holds two offsets, both measured from the first tree and not added up: after 1,0
    // and then 2,0 the result is the first tree moved by 2 rows.
    const std::pair<std::int32_t, std::int32_t> moves[][2] = {{{1, 0}, {2, 0}}, {{5, 3}, {-1, 0}}, {{0, 0}, {1048575, 16383}}};
    for (const char* text : formulas) {
        const Expr first = parse(text);
        for (const auto& [once, again] : moves) {
            Expr moved = offset_relative_refs_wrapping(first, once.first, once.second);
            // The first tree supplies the original references, and the moved one is rewritten in
            // place. A refusal stops the test, as the comparisons below would then mean nothing.
            ASSERT_TRUE(reoffset_relative_refs_wrapping(first, moved, again.first, again.second)) << text;
            EXPECT_EQ(expr_to_formula_text(moved), expr_to_formula_text(offset_relative_refs_wrapping(first, again.first, again.second)))
                << text;
            // Trees are compared as well as text, so a difference that does not show in print is
            // still caught.
            EXPECT_TRUE(moved == offset_relative_refs_wrapping(first, again.first, again.second)) << text;
        }
    }
    Expr other = parse("A1+B1+C1");
    // The sum of three has one more Binary node than the sum of two, and the calls below differ in
    // their argument count.
    EXPECT_FALSE(reoffset_relative_refs_wrapping(parse("A1+B1"), other, 1, 0));
    Expr call = parse("SUM(A1,B1)");
    EXPECT_FALSE(reoffset_relative_refs_wrapping(parse("SUM(A1)"), call, 1, 0));
}

// Whether references stay on the sheet is asked of each part that moves.
TEST(OffsetRefs, StayingOnTheSheet) {
    struct Case {
        const char* formula;
        std::int64_t rows, cols;
        bool stays;
    } cases[] = {{"A1+Keys!B2", 0, 0, true},       {"A2+Keys!B2", -1, 0, true},   {"A2+Keys!B2", -2, 0, false},
                 {"$A$1*A1", -1, 0, false},        {"$A$1*1", -5, -5, true},      {"SUM(A:B)", 1048575, 0, true},
                 {"SUM(A:B)", 0, 16383, false},    {"SUM(3:4)", -3, 0, false},    {"{1,2}+C3:D4", 0, -2, true},
                 {"IF(1,2,XFD1)", 0, 1, false}};
    // Absolute parts are ignored, so $A$1*1 stays for any offset. Whole columns have no row to
    // move, so A:B survives 1048575 rows, but 16383 columns put A on XFD and push B off.
    for (const Case& c : cases)
        EXPECT_EQ(relative_refs_stay_on_sheet(parse(c.formula), c.rows, c.cols), c.stays) << c.formula;
}

TEST(MapExprRefs, VisitsChildrenBeforeParentsOncePerNode) {
    std::vector<ExprKind> order;
    map_expr_refs(parse("SUM(1,-A1)+(2)"), [&](Expr e) {
        order.push_back(e.kind());
        return e;
    });
    // Operands come left to right, each before the node that holds it: 1, A1, the minus, SUM, 2,
    // the parentheses, and the plus last.
    const std::vector<ExprKind> want = {ExprKind::Number, ExprKind::Ref,    ExprKind::Unary, ExprKind::Func,
                                        ExprKind::Number, ExprKind::Paren, ExprKind::Binary};
    EXPECT_EQ(order, want);
}

TEST(MapExprRefs, TextRewriteKeepsTheEqualsAndUnparsableText) {
    // Host and edited sheet are the same, so unprefixed references follow the inserted row.
    const ExprRewrite insert_row = [](Expr e) {
        return shift_refs_for_edit(std::move(e), "S", "S", InsertLines{0, 1, EditAxis::Rows});
    };
    EXPECT_EQ(rewrite_formula_text("=SUM(A1:A3)*2", insert_row), "=SUM(A2:A4)*2");
    EXPECT_EQ(rewrite_formula_text("A1", insert_row), "A2");
    // This text does not parse, so it comes back exactly as given.
    EXPECT_EQ(rewrite_formula_text("=1+", insert_row), "=1+");
}

}  // namespace
}  // namespace kg::sheet
