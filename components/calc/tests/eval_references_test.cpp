// References, the reference operators, implicit intersection, spill
// references, 3-D references, names and table references.
#include <gtest/gtest.h>

#include <span>

#include "components/calc/eval/workbook_host.h"
#include "components/functions/function_call.h"
#include "components/functions/function_context.h"
#include "components/functions/function_registry.h"
#include "components/model/formula/parser.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

using test::eval_text;
using test::put;
using test::show;

// A1:A3 holds 1 to 3, B1:B3 holds 10 to 30 and C2 holds 300, so a sum shows which cells were
// taken: 33 is 1+2+10+20. C1 and C3 stay unwritten. Changing a value here changes expected results
// in several tests below.
Workbook numbers_workbook() {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "A2", "2");
    put(wb, "A3", "3");
    put(wb, "B1", "10");
    put(wb, "B2", "20");
    put(wb, "B3", "30");
    put(wb, "C2", "300");
    return wb;
}

// The formula's own cell decides the result. From D2 the column A1:A3 gives A2, because they share
// row 2, while D5 shares no row with it. From B9 the row A2:C2 gives B2, the cell in the same
// column.
TEST(EvalReferences, ImplicitIntersection) {
    const Workbook wb = numbers_workbook();
    EXPECT_EQ(eval_text(wb, "=@A1:A3", "D2"), "2");
    EXPECT_EQ(eval_text(wb, "=@A1:A3", "D5"), "#VALUE!");
    // Row 2 crosses this block at both A2 and B2, so there is no single cell to pick and the
    // result is an error, even though the row matches.
    EXPECT_EQ(eval_text(wb, "=@A1:B3", "D2"), "#VALUE!");
    EXPECT_EQ(eval_text(wb, "=@A2:C2", "B9"), "20");
    // An array constant has no place on the sheet to meet the cell, so "@" takes its first
    // element.
    EXPECT_EQ(eval_text(wb, "=@{5,6}", "B9"), "5");
    // Without "@" a range is an array: no intersection happens.
    EXPECT_EQ(eval_text(wb, "=A1:A3*2", "D2"), "{2;4;6}");
}

TEST(EvalReferences, ReferenceOperators) {
    Workbook wb = numbers_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    EXPECT_EQ(eval_text(wb, "=SUM((A1:A2,B1:B2))", "E1"), "33");
    // The same union that SUM accepts has no value of its own, so as a final result it becomes
    // #VALUE!.
    EXPECT_EQ(eval_text(wb, "=(A1:A2,B1:B2)", "E1"), "#VALUE!");
    EXPECT_EQ(eval_text(wb, "=A1:B2 B2:C3", "E1"), "20");
    EXPECT_EQ(eval_text(wb, "=A1:A2 C1:C2", "E1"), "#NULL!");
    // The range operator gives the smallest rectangle around both operands: A1:A2 with B3 spans
    // A1:B3, and 1+2+3+10+20+30 is 66.
    EXPECT_EQ(eval_text(wb, "=SUM(A1:A2:B3)", "E1"), "66");
    EXPECT_EQ(eval_text(wb, "=Sheet1!A1:Sheet2!B2", "E1"), "#VALUE!");
    // INDEX has to hand back the reference A2 here, not the value 2, since ":" needs an area on
    // each side. The range is then A2:B3, and 2+3+20+30 is 55.
    EXPECT_EQ(eval_text(wb, "=SUM(INDEX(A1:A3,2):B3)", "E1"), "55");
    EXPECT_EQ(eval_text(wb, "=A2:C2 B:B", "E1"), "20");
}

// The last argument of put is the sheet's index. The three A1 cells hold 1, 2 and 4, so each set
// of sheets has its own sum: 7 means all three, 6 means the last two.
TEST(EvalReferences, SheetsAndThreeDimensionalRanges) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    wb.push_sheet(new_sheet("My Sheet"));
    put(wb, "A1", "1", Value(), 0);
    put(wb, "A1", "2", Value(), 1);
    put(wb, "A1", "4", Value(), 2);
    EXPECT_EQ(eval_text(wb, "=SUM('Sheet1:My Sheet'!A1)"), "7");
    // The end sheets are named in reverse order and still cover the sheets between them, indexes 1
    // and 2, giving 2+4.
    EXPECT_EQ(eval_text(wb, "=SUM('My Sheet:Sheet2'!A1)"), "6");
    EXPECT_EQ(eval_text(wb, "=Sheet2!A1*10"), "20");
    EXPECT_EQ(eval_text(wb, "=Nope!A1"), "#REF!");
    // A reference through several sheets works as an argument of SUM, but has no single value or
    // array to show as a result by itself.
    EXPECT_EQ(eval_text(wb, "=Sheet1:Sheet2!A1"), "#VALUE!");
}

// No recalculation runs here, so the spill is set up by hand in three places: the anchor cell E1
// with its stored value 1, its extent E1:E3 in spill_anchors, and the remaining values 2 and 3 in
// spilled. The formulas at G1 read that state. A1 has no spill extent, so A1# is #REF! both before
// and after the setup.
TEST(EvalReferences, SpillReferences) {
    Workbook wb = numbers_workbook();
    EXPECT_EQ(eval_text(wb, "=A1#", "E1"), "#REF!");
    Sheet& s = *wb.sheet_mut(0);
    put(wb, "E1", "=SEQUENCE(3)", Value::number(1));
    s.spill_anchors[test::at("E1")] = *parse_range_ref("E1:E3");
    s.spilled[test::at("E2")] = Value::number(2);
    s.spilled[test::at("E3")] = Value::number(3);
    EXPECT_EQ(eval_text(wb, "=SUM(E1#)", "G1"), "6");
    EXPECT_EQ(eval_text(wb, "=E1#*2", "G1"), "{2;4;6}");
    EXPECT_EQ(eval_text(wb, "=A1#", "G1"), "#REF!");
    EXPECT_EQ(eval_text(wb, "=SUM(E1:E3)", "G1"), "6") << "spilled values are read";
}

// Counts the cells each read_area call asks for.
class CountingHost : public WorkbookEvalHost {
public:
    using WorkbookEvalHost::WorkbookEvalHost;
    // The count is taken from the rectangle asked for, before the base class reads it, so it shows
    // whether the caller cut the area first. An uncut column would add 1,048,576 even if nearly
    // all of it were empty.
    std::vector<Value> read_area(std::uint64_t sheet, const RangeRef& rect) override {
        cells_read += rect.row_count() * rect.col_count();
        return WorkbookEvalHost::read_area(sheet, rect);
    }
    // The count adds up over all calls and is not reset, so each measurement below starts with a
    // new host.
    std::uint64_t cells_read = 0;
};

// On an empty sheet a whole column still comes back as one empty cell, at the cost of one read.
// With only A100 filled it is cut to 100 rows.
TEST(EvalReferences, WholeColumnsAreCutToTheUsedExtent) {
    Workbook wb = new_workbook();
    {
        CountingHost host(wb, 0);
        EvalContext context(host, 0, 0, 3);
        const Value v = deref_result(context, EvalResult::reference(Area::of(0, RangeRef::whole_columns(0, 0))));
        EXPECT_EQ(test::show(v), "{<empty>}");
        EXPECT_EQ(host.cells_read, 1u);
    }
    put(wb, "A100", "5");
    // A second host is made after A100 is written, so that its count starts at zero and covers
    // only the read of the filled column.
    CountingHost host(wb, 0);
    EvalContext context(host, 0, 0, 3);
    const Value v = deref_result(context, EvalResult::reference(Area::of(0, RangeRef::whole_columns(0, 0))));
    ASSERT_TRUE(v.is_array());
    EXPECT_EQ(v.as_array().rows, 100u);
    EXPECT_EQ(host.cells_read, 100u);
    // The cut must not change the column's size as a formula sees it: SUM gives 5 and ROWS still
    // gives 1,048,576, together 1,048,581.
    EXPECT_EQ(eval_text(wb, "=SUM(A:A)+ROWS(A:A)", "C1"), "1048581");
}

// The expected text is in the form eval_text gives: a text result carries its own quotes, as in
// "\"2\"", while numbers and errors stand bare.
struct FormulaCase {
    const char* formula;
    const char* expected;
};

// Every case in one call is evaluated at the same cell, so that cell should lie outside the ranges
// the formulas read. A mismatch does not stop the loop, and the formula is printed because all
// cases fail on the same source line.
void expect_formulas(const Workbook& wb, std::span<const FormulaCase> cases, const char* cell) {
    for (const FormulaCase& c : cases) EXPECT_EQ(eval_text(wb, c.formula, cell), c.expected) << c.formula;
}

// IF and functions applied cell by cell over a whole column count the cells
// past its last used row as the cells they are.
TEST(EvalReferences, CellByCellResultsKeepTheRowsPastTheCut) {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "A2", "-2");
    put(wb, "A3", "4");
    // Three rows hold values and 1,048,573 are empty. For IF(A:A,1,5) the three nonzero cells give
    // 3 and the empty ones 5 each, 5,242,865, so the sum is 5,242,868. Dropping the rows past the
    // cut would leave just 3.
    const FormulaCase cases[] = {
        {"=SUM(IF(A:A>0,1,0))", "2"},
        {"=SUM(IF(A:A=\"\",1,0))", "1048573"},
        {"=SUM(IF(A:A,1,5))", "5242868"},
        {"=COUNT(IF(A:A>0,A:A))", "2"},
        {"=ROWS(IF(A:A>0,1,0))", "1048576"},
        {"=SUM(ABS(A:A*1))", "7"},
        {"=SUM(ABS(A:A-1))", "1048579"},
        {"=SUM(LEN(A:A&\"\"))", "4"},
        {"=SUM(LEN(A:A&\"x\"))", "1048580"},
        {"=SUM(ROUND(A:A/3+1,1))", "1048576.9"},
        {"=ROWS(ABS(A:A))", "1048576"},
    };
    expect_formulas(wb, cases, "C1");
}

// Whole rows of different heights pair row by row, the shorter area's
// missing rows #N/A across the sheet's width; whole columns of different
// widths alike. The pairing keeps the rows past the cells as a tail: a
// result of 600 rows of 16,384 cells holds the few cells written.
TEST(EvalReferences, AreasOfDifferentHeightsPairWithoutWritingTheirCellsOut) {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "B2", "x");
    put(wb, "C3", "2");
    // Rows pair by position: row 1 of 2:600 is sheet row 2. In 1:600*2:600 the first 599 rows have
    // partners, 599*16,384 = 9,814,016 cells. The x in B2 spoils two of them, once from each side,
    // so COUNT is 9,814,014. Row 600 has no partner and is #N/A in all 16,384 columns.
    const FormulaCase cases[] = {
        {"=ROWS(1:600&2:600)", "600"},
        {"=COLUMNS(1:600&2:600)", "16384"},
        {"=ROWS(2:600*1:600)", "600"},
        {"=SUM(LEN(1:3&2:3))", "#N/A"},
        {"=SUM(IFERROR(LEN(1:3&2:3),0))", "4"},
        {"=SUM(IFERROR(LEN(1:3&2:3),1))", "16388"},
        {"=SUM(IF(ISNA(1:3&2:3),1,0))", "16384"},
        {"=SUM(IFNA(LEN(3:4&\"y\"&1:3),10))", "196611"},
        {"=INDEX(1:3&2:3,2,3)", "\"2\""},
        {"=INDEX(1:3&2:3,3,5)", "#N/A"},
        {"=ROWS(1:1&1:600)", "600"},
        {"=SUM(LEN(1:1&1:600))", "603"},
        {"=SUM(IFNA(A:A*{1;2;3},7))", "7340012"},
        {"=SUM(LEN(1:600&2:600))", "#N/A"},
        {"=SUM(IFNA(LEN(1:600&2:600),1))", "16389"},
        {"=COUNT(1:600*2:600)", "9814014"},
        {"=SUM(LEN(1:1&1:3))", "6"},
        {"=SUM(LEN(2:3&1:1))", "4"},
        {"=ROWS(A:B&A:C)", "1048576"},
        {"=COLUMNS(A:A&A:C)", "3"},
        {"=COLUMNS(A:B&A:C)", "3"},
        {"=ROWS(TRANSPOSE(A:B&A:C))", "3"},
        {"=INDEX(A:B&A:C,1,3)", "#N/A"},
        {"=INDEX(A:B&A:C,2,2)", "\"xx\""},
        {"=SUM(IF(ISNA(A:A&A:B),1,0))", "0"},
        // Functions that read the bands past the cells as runs.
        {"=INDEX(1:600&2:600,1,1)", "\"1\""},
        {"=INDEX(1:600&2:600,599,7)", "\"\""},
        {"=INDEX(1:600&2:600,600,7)", "#N/A"},
        {"=ROWS(INDEX(1:600&2:600,0,2))", "600"},
        {"=COUNTIF(INDEX(1:600&2:600,0,2),\"x\")", "2"},
        {"=SUM(IF(ISNA(INDEX(1:600&2:600,0,2)),1,0))", "1"},
        {"=SUM(IF(ISNA(INDEX(1:600&2:600,600,0)),1,0))", "16384"},
        {"=COUNTIF(INDEX(1:600&2:600,2,0),\"x\")", "1"},
        {"=COUNTIF(1:600&2:600,\"\")", "9814011"},
        {"=COUNTIF(1:600&2:600,\"x\")", "2"},
        {"=COUNTIF(1:600&2:600,\"#N/A\")", "16384"},
        {"=COUNTIFS(1:3&2:3,\"\",1:3&1:1,\"\")", "32763"},
        {"=COUNTIFS(1:3&2:3,\"\",A:B&A:C,\"\")", "#VALUE!"},
        {"=COUNTIFS(1:600&2:600,\"\",1:600&3:600,\"\")", "9797626"},
        {"=SUMPRODUCT(IFNA((1:600&2:600=\"\")*1,0),IFNA((1:600&3:600=\"\")*1,0))", "9797626"},
        {"=SUMIF(1:600&2:600,\"\",2:601*0+1)", "9814011"},
        {"=SUMIFS(ISNA(1:600&2:600)*2,1:600&2:600,\"<>\")", "32768"},
        {"=AVERAGEIF(1:600&2:600,\"<>x\",1:600*0+3)", "3"},
        {"=MAXIFS(1:600*0+ROW(1:600),1:600&2:600,\"\")", "599"},
        {"=MINIFS(1:600*0+ROW(1:600),1:600&2:600,\"#N/A\")", "600"},
        {"=SUMPRODUCT(ISNA(1:600&2:600)*1)", "16384"},
        {"=SUMPRODUCT(1:600&2:600)", "#N/A"},
        {"=COUNTBLANK(1:600&2:600)", "9814011"},
        {"=OR(ISNA(1:600&2:600))", "TRUE"},
        {"=AND(ISNA(1:600&2:600))", "FALSE"},
        {"=XOR(ISNA(1:600&2:600))", "FALSE"},
        {"=INDEX(A:B&A:C,5,2)", "\"\""},
        {"=ROWS(INDEX(A:B&A:C,0,3))", "1048576"},
        {"=SUM(IF(ISNA(INDEX(A:B&A:C,2,0)),1,0))", "1"},
        {"=COUNTIF(A:B&A:C,\"#N/A\")", "1048576"},
        {"=COUNTIF(A:B&A:C,\"xx\")", "1"},
        {"=COUNTBLANK(A:B&A:C)", "2097150"},
        {"=SUMPRODUCT(ISNA(A:B&A:C)*2)", "2097152"},
        {"=COUNTIFS(A:B&A:C,\"\",A:C&A:C,\"\")", "2097150"},
        {"=SUMIF(A:B&A:C,\"#N/A\",A:C*0+2)", "2097152"},
        {"=OR(ISNA(A:B&A:B))", "FALSE"},
        // Areas differing both ways: past the corner rows 1:3 and columns
        // A:B share, one of them has ended; an error of the left area's
        // fill beside (or below) the corner comes first.
        {"=ROWS(1:3&A:B)", "1048576"},
        {"=COLUMNS(1:3&A:B)", "16384"},
        {"=INDEX(1:3&A:B,1,1)", "\"11\""},
        {"=INDEX(1:3&A:B,2,2)", "\"xx\""},
        {"=INDEX(1:3&A:B,3,3)", "#N/A"},
        {"=INDEX(1:3&A:B,4,1)", "#N/A"},
        {"=COUNTIF(1:3&A:B,\"#N/A\")", "17179869178"},
        {"=SUM(IF(ISNA(A:B&1:3),0,1))", "6"},
        {"=INDEX(1:3/0&A:B,1,5)", "#DIV/0!"},
        {"=INDEX(1:3/0&A:B,9,5)", "#N/A"},
        {"=INDEX(A:B&1:3/0,9,1)", "#N/A"},
        {"=INDEX(A:B&1:3/0,2,7)", "#N/A"},
        {"=INDEX(A:B/0&1:3,9,2)", "#DIV/0!"},
        {"=INDEX(A:B/0&1:3,2,9)", "#N/A"},
        {"=INDEX(1:3/0&A:B/0,2,9)", "#DIV/0!"},
        {"=INDEX(1:3/0&A:B/0,9,1)", "#N/A"},
    };
    // Z1000 lies below the rows and to the right of the columns that the table's formulas read, so
    // no formula covers its own cell.
    expect_formulas(wb, cases, "Z1000");
    // The table checks values only. These two results are evaluated again to look at their
    // storage: the grid shape must report the full size, while data may hold at most nine values,
    // the 3 by 3 corner A1:C3 where the sheet has cells.
    const Value joined = test::eval_at(wb, "=1:600&2:600", "Z1000");
    ASSERT_TRUE(joined.is_array());
    EXPECT_EQ(array_grid_shape(joined.as_array()), (std::pair<std::uint64_t, std::uint64_t>{600, 16384}));
    EXPECT_LE(joined.as_array().data.size(), 9u);
    const Value crossed = test::eval_at(wb, "=1:3&A:B", "Z1000");
    ASSERT_TRUE(crossed.is_array());
    EXPECT_EQ(array_grid_shape(crossed.as_array()), (std::pair<std::uint64_t, std::uint64_t>{1048576, 16384}));
    EXPECT_LE(crossed.as_array().data.size(), 9u);
}

// Cell-by-cell functions over a tall narrow area and a short wide one
// (A1:F3000 beside A1:CZ200, each cut where the sheet's cells end): each
// answers what the function gives over its arguments' cells written out
// (the registry's function on the arrays in full), and keeps a block no
// larger than the corner the areas share (200 rows by 6 columns, where
// both read their cells) and a tail standing for the other 310,800.
TEST(EvalReferences, CellByCellFunctionsOverAreasDifferingBothWays) {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "B1", "0");
    put(wb, "B2", "x");
    put(wb, "A3", "-4");
    put(wb, "C3", "2");
    // The tall area is 3,000 rows by 6 columns and the wide one 200 rows by 104. Neither contains
    // the other, so a paired result is 3,000 by 104, or 312,000 cells.
    const std::string tall = "A1:F3000", wide = "A1:CZ200";
    const struct {
        const char* function;
        std::vector<std::string> args;
        // Values are compared for every case; this flag only decides whether the storage of the
        // result is checked as well.
        bool stays_cut;
    } cases[] = {
        {"IF", {tall + "=\"\"", wide, "0"}, true},
        {"IF", {wide + ">0", tall, "-1"}, true},
        {"IF", {tall, wide, tall}, true},
        {"IF", {"ISNA(" + tall + "&" + wide + ")", "1", "2"}, true},
        {"IF", {"ISNA(" + tall + "&" + wide + ")", "1", tall}, true},
        // A condition with bands of rows (A1:F2000 ends inside the taller
        // area) beside the wide area pairs over every cell.
        {"IF", {"(" + tall + "&A1:F2000)=\"\"", wide, "0"}, false},
        {"IFERROR", {"1/" + tall + "*" + wide, "\"e\""}, true},
        {"IFNA", {tall + "&" + wide, "\"-\""}, true},
        {"ISNA", {tall + "&" + wide}, true},
        {"ISBLANK", {"IF(" + tall + "=1," + wide + ")"}, true},
        {"NOT", {tall + "=" + wide}, true},
        {"ISNUMBER", {tall + "*" + wide}, true},
        {"ISERROR", {tall + "/" + wide}, true},
        {"ISTEXT", {tall + "&" + wide}, true},
        {"MOD", {tall, wide}, true},
        {"ROUND", {wide, tall}, true},
        {"POWER", {tall, "IF(" + wide + "=0,2," + wide + ")"}, true},
    };
    // Each argument's text is used twice: joined into the formula under test, and evaluated by
    // itself, written out in full, as input for a direct call of the function. The two routes must
    // agree cell by cell.
    for (const auto& c : cases) {
        std::string formula = std::string("=") + c.function + "(";
        std::vector<EvalArg> written;
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            formula += (i > 0 ? "," : "") + c.args[i];
            written.push_back(EvalArg{test::cells_of(test::eval_at(wb, "=" + c.args[i], "Z5000")), false});
        }
        formula += ")";
        // Z is a column inside A1:CZ200, so it is row 5000, below both areas, that keeps the
        // formula out of its own ranges. The arguments above are evaluated at the same cell.
        const Value got = test::eval_at(wb, formula, "Z5000");
        FixedFunctionContext context;
        // The descriptor is dereferenced at once, so each function name in the table has to be one
        // the registry knows.
        const Value want = call_worksheet_function(*find_function_descriptor(c.function), written, context);
        ASSERT_TRUE(got.is_array() && want.is_array()) << formula << ": " << show(got);
        // The result may keep part of its cells as a tail, so it is written out in full before its
        // text is compared with that of the full array.
        EXPECT_EQ(show(test::cells_of(got)), show(want)) << formula;
        if (c.stays_cut) {
            // Equal values alone would also pass if all 312,000 cells had been stored. The tail
            // and the limit of 200*6 = 1,200 stored values show that they were not.
            EXPECT_TRUE(array_has_tail(got.as_array())) << formula;
            EXPECT_LE(got.as_array().data.size(), 1200u) << formula;
        }
    }
}

// Over whole rows beside whole columns the result keeps the sheet's size
// without writing its cells out.
TEST(EvalReferences, CellByCellFunctionsOverWholeRowsBesideWholeColumns) {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "B2", "x");
    put(wb, "C3", "2");
    // A cell is #N/A unless it lies in both areas, which share only A1:B3. That leaves
    // 1,048,576*16,384-6 = 17,179,869,178 #N/A cells in the MOD result. Of the six shared cells,
    // A1 gives 0, B2 holds text, and the other four divide by an empty cell.
    const FormulaCase cases[] = {
        {"=ROWS(IF(1:3=\"\",A:B,0))", "1048576"},
        {"=COLUMNS(IF(1:3=\"\",A:B,0))", "16384"},
        {"=ROWS(IF(ISNA(1:3&A:B),1:3,A:B))", "1048576"},
        {"=INDEX(IF(1:3=\"\",A:B,0),2,1)", "<empty>"},  // A2 is empty: A:B's A2
        {"=INDEX(IF(1:3=\"\",A:B,0),2,2)", "0"},        // B2 holds x
        {"=INDEX(IF(1:3=\"\",A:B,0),1,5)", "#N/A"},     // past A:B
        {"=INDEX(IF(1:3=\"\",A:B,0),9,1)", "#N/A"},     // past 1:3
        {"=COUNTIF(IF(1:3=\"\",A:B,0),0)", "3"},        // A1, B2 and C3 hold cells
        {"=SUM(IF(1:3=1,1,IF(A:B=\"\",0,1)))", "#N/A"},
        {"=ROWS(MOD(1:3,A:B))", "1048576"},
        {"=COUNTIF(MOD(1:3,A:B),\"#DIV/0!\")", "4"},  // each of A1:B3 by itself: the four empty ones
        {"=COUNTIF(IFNA(MOD(1:3,A:B),7),7)", "17179869178"},
        {"=SUM(IFERROR(1/(1:3&A:B),0))", "0.0909090909090909"},
        {"=ROWS(IF(1:3&A:B=\"\",1,0))", "1048576"},
    };
    expect_formulas(wb, cases, "Z1000");
    // The result is as large as the whole sheet, so its stored block is checked too: no more than
    // the nine values of A1:C3.
    const Value chosen = test::eval_at(wb, "=IF(1:3=\"\",A:B,0)", "Z1000");
    ASSERT_TRUE(chosen.is_array());
    EXPECT_LE(chosen.as_array().data.size(), 9u);
}

// A one-cell reference read for its value gives what dereferencing its area
// gives, at the same cost in steps, on either sheet and at the limits.
TEST(EvalReferences, OneCellReferenceReadsAsItsArea) {
    // B2 holds 20 on the first sheet and 7 on Sheet2, and D4 is filled only on Sheet2, so a read
    // from the wrong sheet shows up as a different value. Z99 is empty on both.
    Workbook wb = numbers_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    put(wb, "B2", "=7", Value::number(7), 1);
    put(wb, "D4", "x", Value(), 1);
    const char* refs[] = {"B2", "$B$2", "C2", "D4", "Z99", "Sheet2!B2", "Sheet1!B2", "B2:B2"};
    // The four limits are an ordinary start, one level below the deepest allowed, the deepest
    // level itself, and no steps left. No particular result is demanded at a limit, only that both
    // ways of reading agree.
    struct Limit {
        std::uint64_t depth, budget;
    } limits[] = {{0, kMaxEvalSteps}, {kMaxEvalDepth - 1, kMaxEvalSteps}, {kMaxEvalDepth, kMaxEvalSteps}, {0, 0}};
    for (std::uint64_t sheet : {0, 1}) {
        for (const char* ref : refs) {
            const Expr tree = parse_formula(ref, false).value();
            for (const Limit& limit : limits) {
                WorkbookEvalHost host(wb, 0);
                // The contexts share a host but keep their own depth and step counts. Both must
                // start with the same limits, or the comparisons below mean nothing.
                EvalContext quick(host, sheet, 5, 5), plain(host, sheet, 5, 5);
                quick.depth = plain.depth = limit.depth;
                quick.step_budget = plain.step_budget = limit.budget;
                const Value a = eval_to_value(quick, tree);
                const Value b = deref_result(plain, eval_expr(plain, tree));
                EXPECT_EQ(show(a), show(b)) << ref << " on sheet " << sheet << " at depth " << limit.depth;
                // Equal step counts keep a formula's budget independent of which way a cell was
                // read; otherwise the same formula could run out of steps on one path and not on
                // the other.
                EXPECT_EQ(quick.steps, plain.steps) << ref;
                EXPECT_EQ(quick.depth, plain.depth) << ref;
            }
        }
    }
}

// The second field is the sheet a name belongs to, with nullopt for the whole workbook. Relative
// references in a name are written as seen from A1 and move with the cell that uses them: Right is
// =B1, one column over, so from C5 it reads D5.
TEST(EvalReferences, DefinedNames) {
    Workbook wb = numbers_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    put(wb, "A1", "7", Value(), 1);
    put(wb, "D5", "42");
    put(wb, "C4", "99");
    wb.names.push_back(DefinedName{"Tax", std::nullopt, "=0.2", "", false});
    wb.names.push_back(DefinedName{"Right", std::nullopt, "=B1", "", false});
    // From A1 this is 1,048,575 rows down. From C5 that leads to row 1,048,580, which wraps past
    // the last row to row 4, so the name reads C4.
    wb.names.push_back(DefinedName{"Above", std::nullopt, "=A1048576", "", false});
    wb.names.push_back(DefinedName{"Local", 1u, "=$A$1", "", false});
    wb.names.push_back(DefinedName{"Rate", std::nullopt, "=1", "", false});
    // Two names may share a spelling if their scopes differ. Plain Rate on the first sheet finds
    // the workbook's 1, and Sheet2!Rate finds the sheet's own 2.
    wb.names.push_back(DefinedName{"Rate", 1u, "=2", "", false});
    // A name that refers to itself must end in an error, #CALC!, and not recurse without end.
    wb.names.push_back(DefinedName{"Loop", std::nullopt, "=Loop+1", "", false});
    wb.names.push_back(DefinedName{"Broken", std::nullopt, "=1+", "", false});
    wb.names.push_back(DefinedName{"Cells", std::nullopt, "=$A$1:$A$3", "", false});
    EXPECT_EQ(eval_text(wb, "=Tax*10", "C5"), "2");
    EXPECT_EQ(eval_text(wb, "=Right", "C5"), "42");     // D5
    EXPECT_EQ(eval_text(wb, "=Right", "A1"), "10");     // B1
    EXPECT_EQ(eval_text(wb, "=Above", "C5"), "99");     // C4: the row wraps
    EXPECT_EQ(eval_text(wb, "=Sheet2!Local", "C5"), "7");
    EXPECT_EQ(eval_text(wb, "=Local", "C5", 1), "7");
    EXPECT_EQ(eval_text(wb, "=Local", "C5", 0), "#NAME?");
    EXPECT_EQ(eval_text(wb, "=Rate", "C5", 0), "1");
    EXPECT_EQ(eval_text(wb, "=Sheet2!Rate", "C5", 0), "2");
    // An unknown sheet before a name gives #NAME?, unlike an unknown sheet before a cell, where
    // Nope!A1 gives #REF!.
    EXPECT_EQ(eval_text(wb, "=Nope!Rate", "C5", 0), "#NAME?");
    EXPECT_EQ(eval_text(wb, "=Loop", "C5"), "#CALC!");
    EXPECT_EQ(eval_text(wb, "=Broken", "C5"), "#NAME?");
    EXPECT_EQ(eval_text(wb, "=SUM(Cells)", "C5"), "6");
    EXPECT_EQ(eval_text(wb, "=ROWS(Cells)", "C5"), "3");
}

// A name scoped to a sheet means that sheet's cells wherever it is used: one
// defined as =A1 on Sheet2 reads Sheet2's A1 from Sheet1, in a typed formula
// and in a stored one the recalculation computes.
TEST(EvalReferences, SheetScopedNameReadsItsOwnSheet) {
    // Both names have the same formula, =A1, and are used at A1 so that no relative shift applies.
    // Only their scope can make the results differ.
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    put(wb, "A1", "1");
    put(wb, "A1", "2", Value(), 1);
    wb.names.push_back(DefinedName{"Here", 1u, "=A1", "", false});
    wb.names.push_back(DefinedName{"Everywhere", std::nullopt, "=A1", "", false});
    EXPECT_EQ(eval_text(wb, "=Sheet2!Here", "A1", 0), "2");
    EXPECT_EQ(eval_text(wb, "=Here", "A1", 1), "2");
    EXPECT_EQ(eval_text(wb, "=Everywhere", "A1", 0), "1");  // a workbook name keeps the using sheet
    EXPECT_EQ(eval_text(wb, "=Everywhere", "A1", 1), "2");
}

// Row 1 is the header, rows 2 to 9 are data and row 10 is the totals row. Each Qty cell holds its
// own row number, so Sales[@Qty] at E4 must give 4, and the data sums to 44.
TEST(EvalReferences, TableReferences) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    Table t;
    t.name = "Sales";
    t.range = *parse_range_ref("A1:C10");
    t.totals_row = true;
    for (const char* n : {"Item", "Qty", "Price"}) {
        TableColumn column;
        column.name = n;
        t.columns.push_back(column);
    }
    s.tables.push_back(t);
    for (int r = 2; r <= 9; ++r) put(wb, "B" + std::to_string(r), std::to_string(r));
    // The totals cell holds 44 as well, so a Sales[Qty] that wrongly took in the totals row would
    // sum to 88.
    put(wb, "B10", "=SUBTOTAL(109,B2:B9)", Value::number(44));
    struct Case {
        const char* formula;
        const char* cell;
        const char* expected;
    } cases[] = {
        {"=ROWS(Sales)&\"x\"&COLUMNS(Sales)", "E1", "\"8x3\""},
        {"=SUM(Sales[Qty])", "E1", "44"},
        {"=ROW(Sales[#Headers])", "E1", "1"},
        {"=ROWS(Sales[[#Headers],[#Data],[Qty]])", "E1", "9"},
        {"=ROW(Sales[#Totals])", "E1", "10"},
        {"=Sales[#Totals]", "E1", "{<empty>,44,<empty>}"},
        {"=Sales[@Qty]", "E4", "4"},
        {"=Sales[@Qty]", "E12", "#VALUE!"},
        {"=SUM(Sales[[Item]:[Qty]])", "E1", "44"},
        {"=Sales[Nope]", "E1", "#REF!"},
        {"=Nope[Qty]", "E1", "#REF!"},
    };
    // The cell is part of the message because Sales[@Qty] appears twice: in row 4 it finds a data
    // row, in row 12 it is below the table and gives #VALUE!.
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, c.cell), c.expected) << c.formula << " at " << c.cell;
}

}  // namespace
}  // namespace kg::sheet
